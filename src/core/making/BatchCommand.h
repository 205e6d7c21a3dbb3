#pragma once

#include "core/making/ExitStatus.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <functional>

class QTextStream;

// One command the program runs from the command line without a window,
// named by the option that starts it (--export OUT).
struct BatchCommand
{
    QString name;        // "export", given as --export
    QString valueName;   // what --export names: "OUT"
    QList<QCommandLineOption> options; // the further options it takes
    QString synopsis;    // "--export OUT [--layer front|text|sheet] ... FILE.vol"
    QString description; // one line for --help
    // Runs on arguments the parser has read and found to belong to the
    // command: only its own options, each at most once.
    std::function<ExitStatus(const QCommandLineParser &arguments, QTextStream &out, QTextStream &err)> run;
};

// The value of `option`: null when it was not given, empty when it was given
// empty, so a command can tell the two apart.
inline QString GivenValue(const QCommandLineParser &arguments, const QString &option)
{
    return arguments.isSet(option) ? arguments.value(option) : QString();
}
