#pragma once

#include "core/document/Box.h"
#include "core/document/PageSetup.h"

#include <QString>
#include <optional>
#include <vector>

class VolvelleDocument;

// How the windows are spread over their cover (each face's on its own).
enum class SpokeLayout {
    OneSpoke, // one above the other on the upward spoke, read outwards
    Spread    // each on its own spoke, evenly round the disc
};

// The result of laying out every window of a document at one diameter.
struct WindowArrangement
{
    bool fits = false;
    Length diameter;
    std::vector<Box> boxes; // every box placed, fonts and sizes kept; empty unless it fits

    // When it does not fit: the smallest diameter at which it does, with the
    // boxes placed for it ...
    std::optional<Length> smallestDiameter;
    std::vector<Box> boxesAtSmallestDiameter;
    // ... and the largest text size (every text column at that size) at
    // which it fits at `diameter`, with the boxes placed and sized for it.
    std::optional<float> largestTextSize;
    std::vector<Box> boxesAtTextSize;

    // One or two sentences: that it fits, or what would.
    QString explanation() const;
};

// Lays out every window at the making diameter so that each cell's text fits
// its window (sized from the column's longest lines in its own font and size,
// measured the way the fit check measures), no two windows overlap, no cell
// covers another on the text disc (text turns along the radius where the row
// pitch leaves too little room across it), and every window lies inside the
// band AllowedRadii gives. Each face's windows are laid out on their own, at
// one diameter and text size for the whole wheel. A picture column's window
// keeps its area and takes its first picture's proportions. Needs a GUI application for its fonts.
WindowArrangement ArrangeWindows(const VolvelleDocument &document, SpokeLayout layout,
                                 const MakingSettings &settings);

// A length in millimetres written in `unit`, rounded up to a whole
// millimetre or a tenth of a centimetre or inch.
Length RoundedUpLength(double millimetres, Length::Unit unit);

// The text sizes tried for the largest text size that fits, smallest first.
const std::vector<float> &CandidateTextSizes();

// Whether the first `columns` boxes still sit where the program put them: the
// first where a new box starts, each next one there too or one step up and
// right of the one before, as an import stacks new boxes.
bool WindowsNeverPlaced(const std::vector<Box> &boxes, int columns);
