/*
 * Runs the program without a window. main sets the offscreen platform, makes the application and
 * the standard streams, and then calls run. run builds a BatchParser over the static command table
 * and sends each outcome (help, version, a mistake, or a command's own run function) through
 * delivered, which turns output that failed to reach `out` into Problems.
 */
#include "core/making/CommandLine.h"

#include "core/making/ArrangeCommand.h"
#include "core/making/BatchParser.h"
#include "core/making/CheckCommand.h"
#include "core/making/CommandLineHelp.h"
#include "core/making/ExportCommand.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// What was written to `out` must have reached it: output lost on a full disk
// or a closed pipe is nothing written.
ExitStatus delivered(ExitStatus status, QTextStream &out, QTextStream &err)
{
    // The flush comes first so that a write error in still-buffered text shows in the status. On a
    // closed pipe, a command that returned Done ends with Problems.
    out.flush();
    if (out.status() == QTextStream::Ok)
        return status;
    err << "orbiscribe: could not write to standard output\n";
    err.flush();
    return ExitStatus::Problems;
}

} // namespace

const std::vector<BatchCommand> &CommandLine::commands()
{
    // A function-local static is built on the first call and lives until the program ends.
    // BatchParser keeps a reference to this table, and the help lists the commands in the table's
    // order.
    static const std::vector<BatchCommand> table = {
        {QStringLiteral("export"), QStringLiteral("OUT"), ExportOptions(),
         QStringLiteral("--export OUT [--layer front|text|sheet|back|text-back] [--size PIXELS] [--diameter LENGTH] "
                        "[--page NAME] [--grip ring|notches|none] [--cut-lines laser|scissors] [--one-sided] "
                        "[--strict] FILE.vol"),
         QStringLiteral("write the wheel ready to make to OUT and exit"), ExportVolvelle},
        {QStringLiteral("check"), QStringLiteral("FILE.vol"), CheckOptions(),
         QStringLiteral("--check FILE.vol [--diameter LENGTH]"),
         QStringLiteral("list the cells whose text does not fit its window; status 1 when any"), CheckVolvelle},
        {QStringLiteral("arrange"), QStringLiteral("FILE.vol"), ArrangeOptions(),
         QStringLiteral("--arrange FILE.vol --output NEW.vol [--spoke one|spread] [--diameter LENGTH]"),
         QStringLiteral("lay out every window of FILE.vol and write the result to NEW.vol"), ArrangeVolvelle},
    };
    return table;
}

bool CommandLine::isBatch(const QStringList &arguments)
{
    // Any argument counts, wherever it stands: "a.vol --version" is a batch run. A single-dash
    // argument other than "-h", such as "-x", is not.
    for (const QString &a : arguments) {
        if (a.startsWith(QLatin1String("--")) || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

int CommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    BatchParser parser(commands());
    ExitStatus status = ExitStatus::Done;
    // Every Request value has a case, so status keeps its Done start only for help, version and a
    // command that returns Done.
    switch (parser.parse(arguments)) {
    case BatchParser::Request::Help:
        out << CommandLineHelp(commands());
        break;
    case BatchParser::Request::Version:
        out << VersionText();
        break;
    case BatchParser::Request::Mistake:
        // The parser's mistake leaves out the program name, so it is added here. `err` is flushed
        // before delivered flushes `out`.
        err << "orbiscribe: " << parser.mistake() << '\n';
        err.flush();
        status = ExitStatus::UsageMistake;
        break;
    case BatchParser::Request::Command:
        status = parser.command().run(parser.arguments(), out, err);
        break;
    }
    // Help and version text also go through delivered, so a help text lost to a full disk gives
    // Problems.
    return int(delivered(status, out, err));
}

int CommandLine::main(int argc, char **argv)
{
    // No display is needed or used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries our one-line errors only, not Qt's notes about
    // the environment (such as a missing runtime folder).
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        // Debug, info and warning messages are dropped; only critical and fatal ones reach
        // standard error.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orbiscribe"));
    QStringList arguments = QGuiApplication::arguments();
    // The program's name is removed because parse and isBatch expect only the arguments after it.
    arguments.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(arguments, out, err);
}
