#pragma once

#include "core/document/Disc.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// Which made output: one disc, or every disc on a sheet. The values are
// stored (MakingMemory), so new ones go at the end.
enum class MadeLayer { Front, Text, Sheet, Back, TextBack };

// The one disc an output shows; none for the sheet, which shows them all.
inline std::optional<Disc> MadeDisc(MadeLayer layer)
{
    switch (layer) {
    case MadeLayer::Front:
        return Disc::Front;
    case MadeLayer::Text:
        return Disc::Text;
    case MadeLayer::Back:
        return Disc::Back;
    case MadeLayer::TextBack:
        return Disc::TextBack;
    case MadeLayer::Sheet:
        break;
    }
    return std::nullopt;
}

// How a sheet's pieces go onto paper. A wheel with windows on its front face
// only has two pieces, laid out as always. A double-sided wheel is laid out
// for long-edge two-sided printing (the text disc's sides printed on the two
// sides of one paper, nothing behind a cover), or with every piece on one
// side for a cutting machine, the text disc's back side a piece of its own.
enum class SheetPlan { FrontFace, TwoSided, OneSided };

// A disc placed on a page, its centre in millimetres from the page's top left.
struct PlacedDisc
{
    Disc disc = Disc::Front;
    QPointF centreMm;
    double diameterMm = 0; // as cut: the text disc with its ring
};

// One page of a made output, in millimetres.
struct MadePage
{
    QSizeF sizeMm;
    std::vector<PlacedDisc> discs;
    bool sheetMarks = false; // centre crosses, scale bar, name, legend
    // On a two-sided sheet: the page printed on the back of the one before
    // (turned over along the long edge), and the first page's legend line.
    bool backOfPrevious = false;
};

// The margin kept between discs laid side by side and around them, and the
// strip at a sheet's foot that holds the scale bar, the name and the legend.
constexpr double kSheetMarginMm = 10.0;
// What a printer cannot print at the paper's edges: a disc alone on its page
// must lie inside it.
constexpr double kPrintableMarginMm = 5.0;
constexpr double kSheetFootMm = 14.0;
// A double-sided wheel's sheet has a foot one line taller, for how to print
// it or how to put the text disc's sides together.
constexpr double kDoubleSidedFootMm = kSheetFootMm + 4.0;
constexpr double kScaleBarMm = 50.0;

// The diameters of the discs as cut: each cover the front disc's, each side
// of the text disc the text disc's.
struct DiscSizes
{
    double frontMm = 0;
    double textMm = 0;

    double mm(Disc disc) const { return IsCover(disc) ? frontMm : textMm; }
};

// The pages of an output. A single disc as SVG is a page exactly the disc's
// size (`fitToDisc`); otherwise it is centred on the chosen page. A sheet
// puts a cover and the text disc side by side on the page, turned to
// landscape when only that fits (one-sided sheets), and one disc per page
// when they do not fit side by side. A two-sided sheet keeps its pages
// portrait, so turning the paper over along its long edge takes a point at
// x on a page to page width - x on the next: the text disc's back side lies
// there, behind its front side, and the page behind a cover is blank.
std::vector<MadePage> LayOutPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc,
                                  SheetPlan plan = SheetPlan::FrontFace);

// Whether every disc of the output lies inside the printable area of its
// page (the page less the margin, and less the foot on a sheet). Always true
// for an output fitted to the disc.
bool DiscsFitPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc,
                   SheetPlan plan = SheetPlan::FrontFace);

// The largest front-disc diameter, in millimetres, whose output fits the
// page when the text disc is `textExtraMm` wider than the front disc; 0 when
// none does.
double LargestFittingDiameter(MadeLayer layer, double textExtraMm, const QSizeF &pageMm,
                              SheetPlan plan = SheetPlan::FrontFace);
