#pragma once

#include "core/document/Box.h"

#include <optional>

// A box as a person reads it: its centre, its width and height along its own
// axes and its turn in degrees, in disc units (the disc's radius is 1).
struct BoxPlacement
{
    double centreX = 0;
    double centreY = 0;
    double width = 0;
    double height = 0;
    double angleDegrees = 0;
};

BoxPlacement PlacementOf(const Box &box);
// The box moved, sized and turned to the placement; its format is kept.
Box WithPlacement(const Box &box, const BoxPlacement &placement);

// An angle in radians moved to the nearest multiple of the step.
float SnapAngle(float radians, double stepDegrees);

// Millimetres per disc unit, when the page-setup text names a diameter.
std::optional<double> MillimetresPerDiscUnit(const QString &pageSetupText);
