#pragma once

#include "core/making/ExitStatus.h"

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;
class QTextStream;

// `orbiscribe --check FILE.vol [--diameter LENGTH]`: lists every cell whose
// text does not fit its window on the made wheel, and every two windows whose
// cells cover each other, without opening a window.
//
// Runs inside a GUI application (the command line makes an offscreen one).
// Writes one line per cell that does not fit (row, column heading, why) and a
// summary to `out`, ending with the smallest diameter at which the layout
// works; Done when every cell fits and none cover each other, Problems when
// any do, UsageMistake when the arguments or the file cannot be used (said on
// `err`). The diameter is the document's own unless --diameter gives one.
ExitStatus CheckVolvelle(const QCommandLineParser &arguments, QTextStream &out, QTextStream &err);

// The options --check takes besides its own.
QList<QCommandLineOption> CheckOptions();
