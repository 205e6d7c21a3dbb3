#include "core/making/SheetLayout.h"

#include <algorithm>

namespace {

// The largest disc one page holds, alone and centred.
double aloneLimit(const QSizeF &page, bool foot)
{
    return std::min(page.width() - 2 * kPrintableMarginMm,
                    page.height() - 2 * kPrintableMarginMm - (foot ? kSheetFootMm : 0.0));
}

bool sideBySideFits(const QSizeF &page, const DiscSizes &d)
{
    return d.frontMm + d.textMm + 3 * kSheetMarginMm <= page.width()
           && std::max(d.frontMm, d.textMm) + 2 * kSheetMarginMm + kSheetFootMm <= page.height();
}

MadePage sideBySide(const QSizeF &page, const DiscSizes &d)
{
    MadePage result{page, {}, true};
    const double gap = (page.width() - d.frontMm - d.textMm) / 3.0;
    const double y = (page.height() - kSheetFootMm) / 2.0;
    result.discs.push_back({Disc::Front, QPointF(gap + d.frontMm / 2.0, y), d.frontMm});
    result.discs.push_back({Disc::Text, QPointF(2 * gap + d.frontMm + d.textMm / 2.0, y), d.textMm});
    return result;
}

MadePage oneDisc(const QSizeF &page, Disc disc, double diameter, bool marks)
{
    const double foot = marks ? kSheetFootMm : 0.0;
    return MadePage{page, {{disc, QPointF(page.width() / 2.0, (page.height() - foot) / 2.0), diameter}}, marks};
}

} // namespace

std::vector<MadePage> LayOutPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc)
{
    if (const std::optional<Disc> disc = MadeDisc(layer)) {
        const double d = discs.mm(*disc);
        if (fitToDisc)
            return {oneDisc(QSizeF(d, d), *disc, d, false)};
        return {oneDisc(pageMm, *disc, d, false)};
    }
    if (sideBySideFits(pageMm, discs))
        return {sideBySide(pageMm, discs)};
    const QSizeF landscape = pageMm.transposed();
    if (sideBySideFits(landscape, discs))
        return {sideBySide(landscape, discs)};
    std::vector<MadePage> pages;
    for (const Disc disc : FrontFaceDiscs)
        pages.push_back(oneDisc(pageMm, disc, discs.mm(disc), true));
    return pages;
}

bool DiscsFitPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc)
{
    if (fitToDisc && layer != MadeLayer::Sheet)
        return true;
    const std::optional<Disc> disc = MadeDisc(layer);
    const double largest = disc ? discs.mm(*disc) : std::max(discs.frontMm, discs.textMm);
    // A side-by-side sheet fits by construction; the fallback of one disc a page decides.
    return largest <= aloneLimit(pageMm, layer == MadeLayer::Sheet) + 1e-9;
}

double LargestFittingDiameter(MadeLayer layer, double textExtraMm, const QSizeF &pageMm)
{
    const double limit = aloneLimit(pageMm, layer == MadeLayer::Sheet);
    const double largest = layer == MadeLayer::Front ? limit : limit - std::max(0.0, textExtraMm);
    return std::max(0.0, largest);
}
