#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTextStream;

// The commands the program runs from the command line without a window or a
// display. Each batch command is one entry of a table, named by the option
// that starts it; the program's own --help lists them all.
struct BatchCommand
{
    QString option;      // "--export"
    QString synopsis;    // "--export OUT [--layer front|text|sheet] ... FILE.vol"
    QString description; // one line for --help
    // Runs with the arguments after the program's name; returns the exit status.
    std::function<int(const QStringList &arguments, QTextStream &out, QTextStream &err)> run;
};

class CommandLine
{
public:
    // The table of batch commands.
    static const std::vector<BatchCommand> &commands();

    // True when the arguments (after the program's name) ask for a batch run:
    // any argument that starts with "--", or "-h". Plain names open windows.
    static bool isBatch(const QStringList &arguments);

    // Runs a batch request: --help, --version or one of the commands. Errors
    // are one line on `err` and a non-zero status. Needs a GUI application
    // for fonts (an offscreen one will do).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

    // The whole program in batch mode: an application on the offscreen
    // platform, no window, then run().
    static int main(int argc, char **argv);
};

// The export command, exposed for its tests: 0 when OUT was written.
int RunExportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The files a picture of several pages is written to: "dir/s.png" with two
// pages gives "dir/s-1.png" and "dir/s-2.png".
QStringList PageFileNames(const QString &path, int pages);
