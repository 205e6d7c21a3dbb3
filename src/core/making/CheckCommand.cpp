/*
 * Answers --check: opens the document named by the --check value, takes the diameter from the
 * document's making settings unless --diameter overrides it, then writes the cells that do not fit
 * and the windows whose cells cover each other to `out`. A summary line and the smallest diameter
 * at which the layout works come after. Usage mistakes and unreadable files stop early with one
 * line on `err` and UsageMistake.
 */
#include "core/making/CheckCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/layout/LayoutCheck.h"
#include "core/document/PageSetup.h"
#include "core/making/BatchCommand.h"
#include "core/render/FitCheck.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

const char usage[] = "usage: orbiscribe --check FILE.vol [--diameter LENGTH]";

} // namespace

// Only --diameter, taking a value shown as LENGTH; its help text is written out in
// CommandLineHelp, so the description here is left empty.
QList<QCommandLineOption> CheckOptions()
{
    return {QCommandLineOption(QStringLiteral("diameter"), QString(), QStringLiteral("LENGTH"))};
}

ExitStatus CheckVolvelle(const QCommandLineParser &arguments, QTextStream &out, QTextStream &err)
{
    // The document's path is the value of --check itself, so any positional argument is a mistake:
    // `--check a.vol b.vol` gets the usage line.
    const QString path = arguments.value(QStringLiteral("check"));
    const QString diameterText = GivenValue(arguments, QStringLiteral("diameter"));
    if (path.isEmpty() || !arguments.positionalArguments().isEmpty()) {
        err << usage << Qt::endl;
        return ExitStatus::UsageMistake;
    }

    VolvelleDocument document;
    QString message;
    if (!VolvelleFile::openInto(document, path, &message)) {
        err << message << Qt::endl; // it names the file
        return ExitStatus::UsageMistake;
    }

    Length diameter = MakingSettingsFromText(document.printerInfo()).diameter;
    // A null text means no --diameter was given, and the document's diameter from the line above
    // stands; a text that does not parse ends the run before anything is printed to `out`.
    if (!diameterText.isNull() && !ParseLength(diameterText, diameter)) {
        err << "The diameter \"" << diameterText
            << "\" is not a length such as 180mm, 18cm or 7in." << Qt::endl;
        return ExitStatus::UsageMistake;
    }

    const std::vector<MisfitCell> misfits = CheckFit(document, diameter);
    for (const MisfitCell &cell : misfits)
        out << "Row " << cell.row + 1 << ", column \"" << document.heading(cell.column) << "\": " << cell.reason
            << Qt::endl;
    const std::vector<WindowCover> covers = FindCoveredWindows(document.boxes(), document.columns(), document.rows());
    for (const WindowCover &cover : covers)
        out << DescribeCover(cover, document) << Qt::endl;
    if (misfits.empty())
        out << "Every cell fits its window at a diameter of " << diameter.text() << "." << Qt::endl;
    else
        out << misfits.size() << (misfits.size() == 1 ? " cell does" : " cells do") << " not fit at a diameter of "
            << diameter.text() << "." << Qt::endl;

    // The settings are read again with the diameter replaced, so the working-diameter search
    // starts from the same diameter the fit check used, and it also gets the covers just found.
    MakingSettings settings = MakingSettingsFromText(document.printerInfo());
    settings.diameter = diameter;
    const WorkingDiameter working = SmallestWorkingDiameter(document, settings, covers);
    if (working.smallest)
        out << "This layout works at a diameter of " << working.smallest->text() << " or more." << Qt::endl;
    else
        out << "This layout works at no diameter: " << working.whyNone << "." << Qt::endl;
    // Covering windows alone make the status Problems, even when the summary line says every cell
    // fits.
    return misfits.empty() && covers.empty() ? ExitStatus::Done : ExitStatus::Problems;
}
