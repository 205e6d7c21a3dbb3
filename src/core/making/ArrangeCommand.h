#pragma once

#include "core/making/ExitStatus.h"

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;
class QTextStream;

// `orbiscribe --arrange FILE.vol --output NEW.vol [--spoke one|spread]
// [--diameter LENGTH]`: lays out every window of FILE.vol (Arrange Windows)
// and writes the result to NEW.vol, never over FILE.vol unless the same path
// is given for both. A given diameter is kept in the written document.
// Done when written; Problems when the windows do not fit (saying what would
// on `err`) or NEW.vol cannot be written; UsageMistake for bad arguments or
// an unreadable file.
ExitStatus ArrangeVolvelle(const QCommandLineParser &arguments, QTextStream &out, QTextStream &err);

// The options --arrange takes besides its own.
QList<QCommandLineOption> ArrangeOptions();
