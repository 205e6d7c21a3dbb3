#include "core/making/SheetLayout.h"

namespace {

bool sideBySideFits(const QSizeF &page, double d)
{
    return 2 * d + 3 * kSheetMarginMm <= page.width() && d + 2 * kSheetMarginMm + kSheetFootMm <= page.height();
}

MadePage sideBySide(const QSizeF &page, double d)
{
    MadePage result{page, {}, true};
    const double gap = (page.width() - 2 * d) / 3.0;
    const double y = (page.height() - kSheetFootMm) / 2.0;
    result.discs.push_back({true, QPointF(gap + d / 2.0, y)});
    result.discs.push_back({false, QPointF(2 * gap + 1.5 * d, y)});
    return result;
}

MadePage oneDisc(const QSizeF &page, bool front, bool marks)
{
    const double foot = marks ? kSheetFootMm : 0.0;
    return MadePage{page, {{front, QPointF(page.width() / 2.0, (page.height() - foot) / 2.0)}}, marks};
}

} // namespace

std::vector<MadePage> LayOutPages(MadeLayer layer, double diameterMm, const QSizeF &pageMm, bool fitToDisc)
{
    if (layer != MadeLayer::Sheet) {
        const bool front = layer == MadeLayer::Front;
        if (fitToDisc)
            return {oneDisc(QSizeF(diameterMm, diameterMm), front, false)};
        return {oneDisc(pageMm, front, false)};
    }
    if (sideBySideFits(pageMm, diameterMm))
        return {sideBySide(pageMm, diameterMm)};
    const QSizeF landscape = pageMm.transposed();
    if (sideBySideFits(landscape, diameterMm))
        return {sideBySide(landscape, diameterMm)};
    return {oneDisc(pageMm, true, true), oneDisc(pageMm, false, true)};
}
