#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <vector>

// Which made output: one disc, or both on a sheet.
enum class MadeLayer { Front, Text, Sheet };

// A disc placed on a page, its centre in millimetres from the page's top left.
struct PlacedDisc
{
    bool front = true;
    QPointF centreMm;
};

// One page of a made output, in millimetres.
struct MadePage
{
    QSizeF sizeMm;
    std::vector<PlacedDisc> discs;
    bool sheetMarks = false; // alignment marks, centre crosses, scale bar, name
};

// The margin kept clear on every side of a sheet and between its discs, and
// the strip at the foot that holds the scale bar and the name.
constexpr double kSheetMarginMm = 10.0;
constexpr double kSheetFootMm = 14.0;
constexpr double kScaleBarMm = 50.0;

// The pages of an output. A single disc as SVG is a page exactly the disc's
// size (`fitToDisc`); otherwise it is centred on the chosen page. A sheet
// puts both discs side by side on the page, turned to landscape when only
// that fits, and one disc per page when they do not fit side by side.
std::vector<MadePage> LayOutPages(MadeLayer layer, double diameterMm, const QSizeF &pageMm, bool fitToDisc);
