#pragma once

#include <QList>
#include <QPainterPath>

class VolvelleDocument;

// The hole a paper fastener or a bolt goes through, the same on both discs.
constexpr double kPivotHoleMm = 4.0;

// The closed outlines a cutter follows on one made disc, in the layer's
// pixels (a square of `size`, y down): the disc's rim, the pivot hole, and on
// the front disc every window at row 1's place. A window without area is no
// hole and is left out.
QList<QPainterPath> CutOutlines(VolvelleDocument &document, bool front, int size, double diameterMm);

// The angle, in radians counter-clockwise from the right on the page, at which
// row 1 meets its first window (0 when there is no window).
double AlignmentAngle(const VolvelleDocument &document);
