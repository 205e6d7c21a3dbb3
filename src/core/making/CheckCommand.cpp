#include "core/making/CheckCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/layout/LayoutCheck.h"
#include "core/document/PageSetup.h"
#include "core/render/FitCheck.h"

#include <QTextStream>

namespace {

const QString checkOption = QStringLiteral("--check");
const QString diameterOption = QStringLiteral("--diameter");
constexpr int allFit = 0;
constexpr int someDoNotFit = 1;
constexpr int unusable = 2;

const char usage[] = "usage: orbiscribe --check FILE.vol [--diameter LENGTH]";

} // namespace

int CheckVolvelle(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString path;
    QString diameterText;
    bool checkSeen = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == checkOption && !checkSeen && i + 1 < arguments.size()) {
            checkSeen = true;
            path = arguments.at(++i);
        } else if (argument == diameterOption && diameterText.isNull() && i + 1 < arguments.size()) {
            diameterText = arguments.at(++i);
        } else if (argument.startsWith(diameterOption + QLatin1Char('=')) && diameterText.isNull()) {
            diameterText = argument.mid(diameterOption.size() + 1);
        } else {
            err << usage << Qt::endl;
            return unusable;
        }
    }
    if (!checkSeen || path.isEmpty()) {
        err << usage << Qt::endl;
        return unusable;
    }

    VolvelleDocument document;
    QString message;
    if (!VolvelleFile::openInto(document, path, &message)) {
        err << message << Qt::endl; // it names the file
        return unusable;
    }

    Length diameter = MakingSettingsFromText(document.printerInfo()).diameter;
    if (!diameterText.isNull() && !ParseLength(diameterText, diameter)) {
        err << "The diameter \"" << diameterText
            << "\" is not a length such as 180mm, 18cm or 7in." << Qt::endl;
        return unusable;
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

    MakingSettings settings = MakingSettingsFromText(document.printerInfo());
    settings.diameter = diameter;
    const WorkingDiameter working = SmallestWorkingDiameter(document, settings, covers);
    if (working.smallest)
        out << "This layout works at a diameter of " << working.smallest->text() << " or more." << Qt::endl;
    else
        out << "This layout works at no diameter: " << working.whyNone << "." << Qt::endl;
    return misfits.empty() && covers.empty() ? allFit : someDoNotFit;
}
