#include "core/making/SheetLayout.h"

#include <algorithm>

namespace {

double footOf(SheetPlan plan)
{
    return plan == SheetPlan::FrontFace ? kSheetFootMm : kDoubleSidedFootMm;
}

QSizeF portrait(const QSizeF &page)
{
    return page.width() <= page.height() ? page : page.transposed();
}

// The page a layer's discs are laid out on: a two-sided sheet's is portrait.
QSizeF laidOutPage(MadeLayer layer, const QSizeF &page, SheetPlan plan)
{
    return layer == MadeLayer::Sheet && plan == SheetPlan::TwoSided ? portrait(page) : page;
}

// The largest disc one page holds, alone and centred, above a foot of `foot`.
double aloneLimit(const QSizeF &page, double foot)
{
    return std::min(page.width() - 2 * kPrintableMarginMm, page.height() - 2 * kPrintableMarginMm - foot);
}

// Two discs of `left` and `right` millimetres side by side.
bool sideBySideFits(const QSizeF &page, double left, double right, double foot)
{
    return left + right + 3 * kSheetMarginMm <= page.width()
           && std::max(left, right) + 2 * kSheetMarginMm + foot <= page.height();
}

MadePage sideBySide(const QSizeF &page, Disc left, Disc right, const DiscSizes &d, double foot)
{
    MadePage result{page, {}, true};
    const double l = d.mm(left), r = d.mm(right);
    const double gap = (page.width() - l - r) / 3.0;
    const double y = (page.height() - foot) / 2.0;
    result.discs.push_back({left, QPointF(gap + l / 2.0, y), l});
    result.discs.push_back({right, QPointF(2 * gap + l + r / 2.0, y), r});
    return result;
}

MadePage oneDisc(const QSizeF &page, Disc disc, double diameter, bool marks, double foot = kSheetFootMm)
{
    const double below = marks ? foot : 0.0;
    return MadePage{page, {{disc, QPointF(page.width() / 2.0, (page.height() - below) / 2.0), diameter}}, marks};
}

// A cover and a side of the text disc side by side on one page (landscape
// when only that fits), else one a page.
void addPair(std::vector<MadePage> &pages, const QSizeF &pageMm, Disc cover, Disc text, const DiscSizes &discs,
             double foot)
{
    if (sideBySideFits(pageMm, discs.mm(cover), discs.mm(text), foot)) {
        pages.push_back(sideBySide(pageMm, cover, text, discs, foot));
        return;
    }
    const QSizeF landscape = pageMm.transposed();
    if (sideBySideFits(landscape, discs.mm(cover), discs.mm(text), foot)) {
        pages.push_back(sideBySide(landscape, cover, text, discs, foot));
        return;
    }
    for (const Disc disc : {cover, text})
        pages.push_back(oneDisc(pageMm, disc, discs.mm(disc), true, foot));
}

// The page on the back of `front` once the paper is turned over along its
// long edge: what lies at x lies at width - x.
MadePage backOf(const MadePage &front, std::vector<PlacedDisc> discs, bool marks)
{
    MadePage back{front.sizeMm, {}, marks, true};
    for (PlacedDisc &placed : discs) {
        placed.centreMm.setX(front.sizeMm.width() - placed.centreMm.x());
        back.discs.push_back(placed);
    }
    return back;
}

// Portrait pages only: a landscape page is turned onto the paper one way or
// the other as the printer likes, and its back would no longer line up.
std::vector<MadePage> twoSided(const QSizeF &pageMm, const DiscSizes &discs)
{
    const double foot = kDoubleSidedFootMm;
    const QSizeF page = portrait(pageMm);
    std::vector<MadePage> pages;
    const auto textBehind = [&](const MadePage &front) {
        for (const PlacedDisc &placed : front.discs) {
            if (placed.disc == Disc::Text)
                return backOf(front, {{Disc::TextBack, placed.centreMm, discs.textMm}}, true);
        }
        return backOf(front, {}, true);
    };
    if (sideBySideFits(page, discs.frontMm, discs.textMm, foot)) {
        pages.push_back(sideBySide(page, Disc::Front, Disc::Text, discs, foot));
        pages.push_back(textBehind(pages.back()));
        pages.push_back(oneDisc(page, Disc::Back, discs.frontMm, true, foot));
        return pages;
    }
    pages.push_back(oneDisc(page, Disc::Text, discs.textMm, true, foot));
    pages.push_back(textBehind(pages.back()));
    if (sideBySideFits(page, discs.frontMm, discs.frontMm, foot)) {
        pages.push_back(sideBySide(page, Disc::Front, Disc::Back, discs, foot));
        return pages;
    }
    pages.push_back(oneDisc(page, Disc::Front, discs.frontMm, true, foot));
    pages.push_back(backOf(pages.back(), {}, false));
    pages.push_back(oneDisc(page, Disc::Back, discs.frontMm, true, foot));
    return pages;
}

} // namespace

std::vector<MadePage> LayOutPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc,
                                  SheetPlan plan)
{
    if (const std::optional<Disc> disc = MadeDisc(layer)) {
        const double d = discs.mm(*disc);
        if (fitToDisc)
            return {oneDisc(QSizeF(d, d), *disc, d, false)};
        return {oneDisc(pageMm, *disc, d, false)};
    }
    std::vector<MadePage> pages;
    switch (plan) {
    case SheetPlan::FrontFace:
        addPair(pages, pageMm, Disc::Front, Disc::Text, discs, footOf(plan));
        break;
    case SheetPlan::OneSided:
        addPair(pages, pageMm, Disc::Front, Disc::Text, discs, footOf(plan));
        addPair(pages, pageMm, Disc::Back, Disc::TextBack, discs, footOf(plan));
        break;
    case SheetPlan::TwoSided:
        pages = twoSided(pageMm, discs);
        break;
    }
    return pages;
}

bool DiscsFitPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc, SheetPlan plan)
{
    if (fitToDisc && layer != MadeLayer::Sheet)
        return true;
    const std::optional<Disc> disc = MadeDisc(layer);
    const double largest = disc ? discs.mm(*disc) : std::max(discs.frontMm, discs.textMm);
    // A side-by-side sheet fits by construction; the fallback of one disc a page decides.
    return largest <= aloneLimit(laidOutPage(layer, pageMm, plan), layer == MadeLayer::Sheet ? footOf(plan) : 0.0) + 1e-9;
}

double LargestFittingDiameter(MadeLayer layer, double textExtraMm, const QSizeF &pageMm, SheetPlan plan)
{
    const double limit = aloneLimit(laidOutPage(layer, pageMm, plan), layer == MadeLayer::Sheet ? footOf(plan) : 0.0);
    const std::optional<Disc> disc = MadeDisc(layer);
    const double largest = disc && IsCover(*disc) ? limit : limit - std::max(0.0, textExtraMm);
    return std::max(0.0, largest);
}
