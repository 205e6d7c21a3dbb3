#pragma once

#include "core/layout/WindowOverlaps.h"
#include "core/document/PageSetup.h"

#include <QString>
#include <optional>

class VolvelleDocument;

// One sentence naming the windows by their columns' headings.
QString DescribeCover(const WindowCover &cover, const VolvelleDocument &document);

// The smallest diameter at which the document's windows, as they are, make a
// working wheel: every cell fits (the fit check), no cell covers another and
// every window lies in the band AllowedRadii gives. None when no diameter up
// to 10 m does, with the reason. Needs a GUI application for its fonts.
struct WorkingDiameter
{
    std::optional<Length> smallest;
    QString whyNone;
};
WorkingDiameter SmallestWorkingDiameter(const VolvelleDocument &document, const MakingSettings &settings,
                                        const std::vector<WindowCover> &covers);
