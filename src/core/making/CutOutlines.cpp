/*
 * Turns a document's windows into shapes for making the wheel. WindowOutlines scales one face's
 * box polylines from the unit disc to millimetres and leaves out those without area. CutOutlines
 * adds the rim and the pivot hole for a cutter, and on a cover it also adds that cover's windows
 * from WindowOutlines. AlignmentAngle finds the direction of row 1's first window. All shapes are
 * centred on the disc.
 */
#include "core/making/CutOutlines.h"

#include "core/document/BoxPolylines.h"
#include "core/document/VolvelleDocument.h"
#include "core/making/WheelGrip.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSmallestWindowArea = 1e-9; // in unit-disc squares

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

} // namespace

QList<QPolygonF> WindowOutlines(VolvelleDocument &document, double diameterMm, Face face)
{
    QList<QPolygonF> windows;
    const double r = diameterMm / 2.0;
    // Written as a negation so that a NaN diameter also returns no windows, along with zero and
    // negative ones.
    if (!(r > 0))
        return windows;
    // The loop takes the i-th polyline to belong to the i-th box, so the face test reads the box
    // at the same index.
    const PolyLineList list = CreatePolylineList(document, -1, QColor(), face);
    for (int i = 0; i < list.nlines; ++i) {
        if (document.box(i).face != face)
            continue;
        const PolyLine &line = *list.lines[size_t(i)];
        QPolygonF window;
        for (int p = 0; p < line.npoints; ++p)
            window << QPointF(line.xpoints[size_t(p)] * r, -line.ypoints[size_t(p)] * r);
        // The first point is repeated so that the shoelace sum below includes the closing edge.
        if (!window.isClosed() && !window.isEmpty())
            window << window.first();
        double area = 0; // shoelace, in unit-disc squares
        for (qsizetype p = 0; p + 1 < window.size(); ++p)
            area += window[p].x() * window[p + 1].y() - window[p + 1].x() * window[p].y();
        // The area is divided by r² to get back to unit-disc squares, so the threshold does not
        // depend on the diameter.
        area = std::abs(area) / 2.0 / (r * r);
        // A NaN area fails the comparison and an infinite one fails isfinite, so both are left out
        // along with tiny windows.
        if (!(area > kSmallestWindowArea) || !std::isfinite(area))
            continue;
        windows << window;
    }
    return windows;
}

QList<QPainterPath> CutOutlines(VolvelleDocument &document, Disc disc, const WheelGrip &grip)
{
    QList<QPainterPath> outlines;
    const double rim = grip.radiusMm(disc);
    if (!(rim > 0))
        return outlines;
    // The pivot hole is capped at the rim's radius, so it never reaches past the disc.
    const QPainterPath pivot = circle(0, 0, std::min(rim, kPivotHoleMm / 2.0));
    switch (disc) {
    case Disc::Front: // the covers have notches and windows
    case Disc::Back:
        outlines << grip.coverRim(FaceOf(disc)) << pivot;
        // Both covers take their windows at the front cover's radius; FaceOf chooses which face's
        // windows are used.
        for (const QPolygonF &window : WindowOutlines(document, grip.frontRadiusMm() * 2.0, FaceOf(disc))) {
            QPainterPath path;
            path.addPolygon(window);
            path.closeSubpath();
            outlines << path;
        }
        break;
    case Disc::Text:
    case Disc::TextBack:
        // Text discs have no windows and are cut as plain circles at the radius the grip gives
        // that disc.
        outlines << circle(0, 0, rim) << pivot;
        break;
    }
    return outlines;
}

double AlignmentAngle(const VolvelleDocument &document)
{
    // The first `columns` boxes are taken as row 1's windows; the cap at the box count keeps
    // box(i) in range.
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    int first = -1;
    for (int i = 0; i < columns && first < 0; ++i) {
        if (document.box(i).face == Face::Front)
            first = i;
    }
    // No front window among them: this loop stops at index 0, so the first window of any face is
    // used.
    for (int i = 0; i < columns && first < 0; ++i)
        first = i;
    if (first < 0)
        return 0.0;
    const Box &box = document.box(first);
    // The window's centre: the midpoint of its opposite corners, turned with it.
    const double c = std::cos(box.boxorientation), s = std::sin(box.boxorientation);
    const double hx = box.boxdx / 2.0, hy = box.boxdy / 2.0;
    // The centre is the box's corner plus its half-diagonal turned by the orientation. At
    // orientation 0, a box at (0.2, 0.1) sized 0.2 × 0.1 has its centre at (0.3, 0.15).
    const double x = box.boxx + hx * c - hy * s;
    const double y = box.boxy + hx * s + hy * c;
    // A centre at the origin has no direction, so it gives 0 just like having no window.
    if (!std::isfinite(x) || !std::isfinite(y) || (x == 0 && y == 0))
        return 0.0;
    // A back window seen from the front: (x, y) there is (-x, y) here.
    return std::atan2(y, box.face == Face::Back ? -x : x);
}
