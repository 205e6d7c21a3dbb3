#pragma once

#include <QStringList>

class QTextStream;

// `orbiscribe --arrange FILE.vol --output NEW.vol [--spoke one|spread]
// [--diameter LENGTH]`: lays out every window of FILE.vol (Arrange Windows)
// and writes the result to NEW.vol, never over FILE.vol unless the same path
// is given for both. A given diameter is kept in the written document.
// Returns 0 when written, 1 when the windows do not fit (saying what would
// on `err`), 2 for bad arguments, an unreadable file or a failed write.
int ArrangeVolvelle(const QStringList &arguments, QTextStream &out, QTextStream &err);
