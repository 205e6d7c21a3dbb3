#include "core/render/FitCheck.h"

#include "core/document/VolvelleDocument.h"
#include "core/render/CellPicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cmath>
#include <optional>

namespace {

// Cells beyond this edge (in points) are runaway boxes no wheel is made with.
constexpr double largestCellPoints = 32767.0;

QString describe(const CellTextPainter::TextFit &fit)
{
    if (fit.linesInside < fit.lines)
        return fit.lines == 1 ? QStringLiteral("its line is taller than the window")
                              : QStringLiteral("only %1 of its %2 lines fit").arg(fit.linesInside).arg(fit.lines);
    if (!fit.brokenWord.isEmpty())
        return QStringLiteral("the word \u201C%1\u201D has to be broken across lines").arg(fit.brokenWord);
    return QStringLiteral("its text is wider than the window");
}

} // namespace

std::vector<MisfitCell> CheckFit(const VolvelleDocument &document, const Length &diameter)
{
    std::vector<MisfitCell> misfits;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return misfits;
    const double radius = diameter.points() / 2.0;
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    for (int column = 0; column < columns; ++column) {
        const Box &box = document.box(column);
        if (box.boxpictureflag)
            continue;
        const double width = radius * double(box.boxdx);
        const double height = radius * double(box.boxdy);
        const bool drawable = width >= 1.0 && height >= 1.0 && width <= largestCellPoints
                              && height <= largestCellPoints;
        // Measured on a point-sized cell: the made text keeps its point size
        // and a 3-point margin.
        std::optional<CellTextPainter> cell;
        if (drawable) {
            cell.emplace(int(width), int(height));
            cell->setFont(CellFont(box.boxtextfont, box.boxtextsize, 1.0f));
        }
        for (int row = 0; row < document.rows(); ++row) {
            const QString text = document.cell(row, column);
            if (text.isEmpty())
                continue;
            if (!cell) {
                misfits.push_back({row, column, QStringLiteral("the window is too small for any text")});
                continue;
            }
            const CellTextPainter::TextFit fit = cell->measure(text);
            if (!fit.fits())
                misfits.push_back({row, column, describe(fit)});
        }
    }
    return misfits;
}

FitReport::FitReport(const std::vector<MisfitCell> &cells)
{
    for (const MisfitCell &cell : cells)
        reasons_.insert(QPoint(cell.column, cell.row), cell.reason);
}

bool FitReport::columnHasMisfit(int column) const
{
    for (auto it = reasons_.constBegin(); it != reasons_.constEnd(); ++it)
        if (it.key().x() == column)
            return true;
    return false;
}
