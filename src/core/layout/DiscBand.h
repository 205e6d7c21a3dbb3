#pragma once

#include "core/document/PageSetup.h"

// Where on the front disc windows may be cut, in disc units (the disc's
// radius is 1): no nearer the centre than `inner`, no farther than `outer`.
struct RadiusBand
{
    double inner = 0.0;
    double outer = 1.0;

    bool holds(double nearest, double farthest) const { return nearest >= inner && farthest <= outer; }
};

// The band the making settings leave: clear of the pivot hole and centre
// cross with a margin, and clear of the rim by enough for the cut, a grip
// notched into the rim and the marks printed along it.
RadiusBand AllowedRadii(const MakingSettings &settings);

// Windows kept this far apart from one another and from their own cells for
// other rows, in millimetres, so a slightly misaligned cut still shows one cell.
constexpr double kWindowGapMm = 0.5;
