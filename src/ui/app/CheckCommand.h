#pragma once

#include <QStringList>

class QTextStream;

// `orbiscribe --check FILE.vol [--diameter LENGTH]`: lists every cell whose
// text does not fit its window on the made wheel, without opening a window.

// Whether the command line asks for the check.
bool IsCheckCommand(int argc, char *argv[]);

// Runs the check on the offscreen platform, so no display is needed; returns
// the program's exit status.
int RunCheckCommand(int argc, char *argv[]);

// The check inside a running GUI application. `arguments` follow the program
// name. Writes one line per cell that does not fit (row, column heading, why)
// and a summary to `out`; returns 0 when every cell fits, 1 when one does not,
// 2 when the arguments or the file cannot be used (said on `err`). The
// diameter is the document's own unless --diameter gives one.
int CheckVolvelle(const QStringList &arguments, QTextStream &out, QTextStream &err);
