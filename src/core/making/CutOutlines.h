#pragma once

#include "core/document/Disc.h"
#include "core/document/PageSetup.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

class VolvelleDocument;
class WheelGrip;

// One face's windows at row 1's place, as seen from that face, in
// millimetres about the disc's centre with y down, for a cover of that
// diameter; each closed. A window without area is no hole and is left out.
QList<QPolygonF> WindowOutlines(VolvelleDocument &document, double diameterMm, Face face = Face::Front);

// The closed outlines a cutter follows on one made disc, as seen from its
// side, in millimetres about the disc's centre with y down: the disc's rim as
// the grip shapes it, the pivot hole, and on a cover every window of its face.
QList<QPainterPath> CutOutlines(VolvelleDocument &document, Disc disc, const WheelGrip &grip);

// The angle, in radians counter-clockwise from the right on the page as seen
// from the front, at which row 1 meets its first window: the first front
// window, else the first back window (0 when there is no window).
double AlignmentAngle(const VolvelleDocument &document);
