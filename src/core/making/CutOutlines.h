#pragma once

#include "core/document/Disc.h"
#include "core/document/PageSetup.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

class VolvelleDocument;
class WheelGrip;

// The front disc's windows at row 1's place, in millimetres about the disc's
// centre with y down, for a front disc of that diameter; each closed. A window
// without area is no hole and is left out.
QList<QPolygonF> WindowOutlines(VolvelleDocument &document, double diameterMm);

// The closed outlines a cutter follows on one made disc, in millimetres about
// the disc's centre with y down: the disc's rim as the grip shapes it, the
// pivot hole, and on the front disc every window.
QList<QPainterPath> CutOutlines(VolvelleDocument &document, Disc disc, const WheelGrip &grip);

// The angle, in radians counter-clockwise from the right on the page, at which
// row 1 meets its first window (0 when there is no window).
double AlignmentAngle(const VolvelleDocument &document);
