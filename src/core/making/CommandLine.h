#pragma once

#include "core/making/BatchCommand.h"

#include <QStringList>
#include <vector>

class QTextStream;

// The commands the program runs from the command line without a window or a
// display: --help, --version and the table of batch commands, each answering
// with the statuses of ExitStatus.
class CommandLine
{
public:
    // The table of batch commands.
    static const std::vector<BatchCommand> &commands();

    // True when the arguments (after the program's name) ask for a batch run:
    // any argument that starts with "--", or "-h". Plain names open windows.
    static bool isBatch(const QStringList &arguments);

    // Runs a batch request and returns its exit status. Errors are one line
    // on `err`; output that cannot be written to `out` makes the status
    // ExitStatus::Problems. Needs a GUI application for fonts (an offscreen
    // one will do).
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

    // The whole program in batch mode: an application on the offscreen
    // platform, no window, then run() on standard output and error.
    static int main(int argc, char **argv);
};
