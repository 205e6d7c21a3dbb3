#pragma once

#include "core/making/ExitStatus.h"

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;
class QTextStream;

// `orbiscribe --export OUT [--layer front|text|sheet] [--size PIXELS]
// [--diameter LENGTH] [--page NAME] [--grip ring|notches|none]
// [--cut-lines laser|scissors] [--strict] FILE.vol`: writes the wheel ready
// to make, in the format OUT's extension names. Given options override the
// document's making settings. Errors are one line on `err`, and nothing is
// written; the pictures drawn as "?" and the cells that do not fit are told
// there too.
ExitStatus ExportVolvelle(const QCommandLineParser &arguments, QTextStream &out, QTextStream &err);

// The options --export takes besides its own.
QList<QCommandLineOption> ExportOptions();
