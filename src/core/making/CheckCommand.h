#pragma once

#include <QStringList>

class QTextStream;

// `orbiscribe --check FILE.vol [--diameter LENGTH]`: lists every cell whose
// text does not fit its window on the made wheel, without opening a window.

// The check inside a running GUI application (the command line makes an
// offscreen one). `arguments` follow the program
// name. Writes one line per cell that does not fit (row, column heading, why)
// and a summary to `out`; returns 0 when every cell fits, 1 when one does not,
// 2 when the arguments or the file cannot be used (said on `err`). The
// diameter is the document's own unless --diameter gives one.
int CheckVolvelle(const QStringList &arguments, QTextStream &out, QTextStream &err);
