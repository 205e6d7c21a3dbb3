#pragma once

#include "core/document/Disc.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

// Which made output: one disc, or both on a sheet. The values are stored
// (MakingMemory): a new disc's output goes before Sheet only with care.
enum class MadeLayer { Front, Text, Sheet };

// The one disc an output shows; none for the sheet, which shows them all.
inline std::optional<Disc> MadeDisc(MadeLayer layer)
{
    switch (layer) {
    case MadeLayer::Front:
        return Disc::Front;
    case MadeLayer::Text:
        return Disc::Text;
    case MadeLayer::Sheet:
        break;
    }
    return std::nullopt;
}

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
};

// The margin kept between discs laid side by side and around them, and the
// strip at a sheet's foot that holds the scale bar, the name and the legend.
constexpr double kSheetMarginMm = 10.0;
// What a printer cannot print at the paper's edges: a disc alone on its page
// must lie inside it.
constexpr double kPrintableMarginMm = 5.0;
constexpr double kSheetFootMm = 14.0;
constexpr double kScaleBarMm = 50.0;

// The diameters of the two discs as cut.
struct DiscSizes
{
    double frontMm = 0;
    double textMm = 0;

    double mm(Disc disc) const
    {
        switch (disc) {
        case Disc::Front:
            return frontMm;
        case Disc::Text:
            break;
        }
        return textMm;
    }
};

// The pages of an output. A single disc as SVG is a page exactly the disc's
// size (`fitToDisc`); otherwise it is centred on the chosen page. A sheet
// puts both discs side by side on the page, turned to landscape when only
// that fits, and one disc per page when they do not fit side by side.
std::vector<MadePage> LayOutPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc);

// Whether every disc of the output lies inside the printable area of its
// page (the page less the margin, and less the foot on a sheet). Always true
// for an output fitted to the disc.
bool DiscsFitPages(MadeLayer layer, const DiscSizes &discs, const QSizeF &pageMm, bool fitToDisc);

// The largest front-disc diameter, in millimetres, whose output fits the
// page when the text disc is `textExtraMm` wider than the front disc; 0 when
// none does.
double LargestFittingDiameter(MadeLayer layer, double textExtraMm, const QSizeF &pageMm);
