/*
 * Converts between a box's stored form and its placement: the stored form is a reference corner
 * that is also the pivot, extents and a turn in radians; the placement is its centre, size and
 * turn in degrees. It also snaps angles to a step and reads the disc scale from page-setup text.
 * PlacementOf and WithPlacement undo each other up to float rounding.
 */
#include "core/document/BoxPlacement.h"

#include "core/document/PageSetup.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

BoxPlacement PlacementOf(const Box &box)
{
    // The reference corner is the centre of the turn; the middle lies half
    // the extents along the turned axes.
    const double angle = box.boxorientation;
    const double halfW = box.boxdx / 2.0;
    const double halfH = box.boxdy / 2.0;
    BoxPlacement placement;
    // For example, corner (0, 0), size 0.4 by 0.1, turned 90 degrees: the centre is (0 - 0.05, 0 +
    // 0.2) = (-0.05, 0.2).
    placement.centreX = box.boxx + halfW * std::cos(angle) - halfH * std::sin(angle);
    placement.centreY = box.boxy + halfW * std::sin(angle) + halfH * std::cos(angle);
    placement.width = box.boxdx;
    placement.height = box.boxdy;
    placement.angleDegrees = angle * 180.0 / kPi;
    return placement;
}

Box WithPlacement(const Box &box, const BoxPlacement &placement)
{
    Box result = box;
    const double angle = placement.angleDegrees * kPi / 180.0;
    const double halfW = placement.width / 2.0;
    const double halfH = placement.height / 2.0;
    result.boxdx = float(placement.width);
    result.boxdy = float(placement.height);
    result.boxorientation = float(angle);
    // Subtracts the same turned half-extents that PlacementOf adds, which gives back the corner.
    result.boxx = float(placement.centreX - halfW * std::cos(angle) + halfH * std::sin(angle));
    result.boxy = float(placement.centreY - halfW * std::sin(angle) - halfH * std::cos(angle));
    return result;
}

float SnapAngle(float radians, double stepDegrees)
{
    const double step = stepDegrees * kPi / 180.0;
    // For example, with a 15-degree step, 0.3 radians divided by 0.2618 is 1.146, which rounds to
    // one step, or 15 degrees.
    return float(std::round(double(radians) / step) * step);
}

std::optional<double> MillimetresPerDiscUnit(const QString &pageSetupText)
{
    return PageSetup(pageSetupText).millimetresPerDiscUnit();
}
