/*
 * Builds the texts of --help and --version as strings for the caller to print. The help starts
 * with one usage line for the windowed form and one for each command in the table given. It then
 * lists each command's description, the export options as fixed text, and the exit statuses read
 * from ExitStatusTable, so the numbers printed always match ExitStatus.
 */
#include "core/making/CommandLineHelp.h"

namespace {

const QString program = QStringLiteral("orbiscribe");

} // namespace

QString CommandLineHelp(const std::vector<BatchCommand> &commands)
{
    // "Usage: " is seven characters long, so the seven spaces before each command's line below put
    // every synopsis under the first one.
    QString text = QStringLiteral("Usage: %1 [FILE.vol ...]\n").arg(program);
    for (const BatchCommand &command : commands)
        text += QStringLiteral("       %1 %2\n").arg(program, command.synopsis);
    text += QStringLiteral("\nWith file names only, opens each document in a window.\n\n");
    for (const BatchCommand &command : commands)
        text += QStringLiteral("  %1  %2\n").arg(QStringLiteral("--") + command.name, -10).arg(command.description);
    // This option text is fixed and not read from ExportOptions, so an option added there must
    // also be described here.
    text += QStringLiteral(
        "\nExport options:\n"
        "  --layer front|text|sheet  the front disc (default), the text disc, or both on one sheet\n"
        "  --layer back|text-back    a double-sided wheel's back cover, or its text disc's back side\n"
        "  --size PIXELS             picture size for .png (32 to 8192, 2048 unless given) and\n"
        "                            .jpg (32 to 2048)\n"
        "  --diameter LENGTH         disc diameter, such as 120mm, 12cm or 4.5in\n"
        "  --page NAME               A4, A3, A5, Letter, Legal, Tabloid, B5, B4 or WIDTHxHEIGHTmm\n"
        "  --grip ring|notches|none  how the wheel is turned: a ring of the text disc around the\n"
        "                            front disc (default), notches in the front disc's rim, or none\n"
        "  --cut-lines laser|scissors  a hairline for a cutter (SVG's default) or a line to cut\n"
        "                            along by hand (the default on paper: PDF, PNG)\n"
        "  --strict                  write nothing, status 1, when a cell does not fit its window\n"
        "  --one-sided               a double-sided wheel's sheet with every piece on one side (for\n"
        "                            a cutting machine); else it is laid out for printing on both\n"
        "                            sides, flipping on the long edge\n"
        "The format follows OUT's extension: .svg, .pdf, .png or .jpg. A picture of a\n"
        "sheet of several pages is one file a page: OUT-1.png, OUT-2.png, ... Given\n"
        "options override the document's own making settings.\n\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n"
        "\nExit status, the same for every command:\n");
    for (const ExitStatusMeaning &row : ExitStatusTable)
        text += QStringLiteral("  %1  %2\n").arg(int(row.status)).arg(QString::fromUtf8(row.meaning));
    return text;
}

QString VersionText()
{
    // ORBISCRIBE_VERSION comes from outside these files and must be a string literal, because
    // QStringLiteral accepts only a literal.
    return QStringLiteral("%1 %2\n").arg(program, QStringLiteral(ORBISCRIBE_VERSION));
}
