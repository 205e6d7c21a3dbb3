/*
 * Keeps a polyline as parallel float arrays with npoints in use, and every method reads only
 * usedPoints() of them. On top of that come editing (Append, close, rotate, copyFrom), hit tests
 * in document coordinates (atPoint, onEdge, IsInside), and drawing through a TwoDConverter into a
 * QPainter whose pen and brush are restored afterwards.
 */
#include "core/geometry/PolyLine.h"

#include "core/geometry/TwoDConverter.h"

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace {

// Points actually readable: npoints, cut to the arrays should a caller have
// set the public fields inconsistently.
int usedPoints(const PolyLine &line)
{
    // For example, npoints 5 with arrays of 3 gives 3, and a negative npoints gives 0.
    const auto stored = std::min(line.xpoints.size(), line.ypoints.size());
    return std::max(0, std::min(line.npoints, static_cast<int>(stored)));
}

} // namespace

void PolyLine::Init()
{
    npoints = 0;
    xpoints.clear();
    ypoints.clear();
    hasfill = false;
    hasstroke = false;
    invisible = false;
}

void PolyLine::Append(float x, float y)
{
    // Writes at index npoints and grows the arrays only when needed, so values stored past npoints
    // are overwritten; a negative npoints restarts at 0.
    const auto index = static_cast<size_t>(std::max(npoints, 0));
    if (xpoints.size() <= index)
        xpoints.resize(index + 1);
    if (ypoints.size() <= index)
        ypoints.resize(index + 1);
    xpoints[index] = x;
    ypoints[index] = y;
    npoints = static_cast<int>(index) + 1;
}

void PolyLine::close()
{
    const int n = usedPoints(*this);
    if (n <= 1)
        return;
    // Exact comparison on purpose: only a polyline that does not already end
    // on its first point gets it appended.
    if (xpoints[n - 1] != xpoints[0] || ypoints[n - 1] != ypoints[0])
        Append(xpoints[0], ypoints[0]);
}

bool PolyLine::isClosed() const
{
    const int n = usedPoints(*this);
    if (n <= 1)
        return false;
    const double dx = static_cast<double>(xpoints[0]) - xpoints[n - 1];
    const double dy = static_cast<double>(ypoints[0]) - ypoints[n - 1];
    // Unlike close(), this counts ends within 0.01 on each axis as closed: (0,0) to (0.005,0) is
    // closed here, yet close() would still append (0,0).
    return std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01;
}

void PolyLine::copyFrom(const PolyLine &source)
{
    // Copying onto itself would pass assign() iterators into the vector being assigned, which the
    // standard does not allow.
    if (&source == this)
        return;
    invisible = source.invisible;
    locked = source.locked;
    fill = source.fill;
    hasfill = source.hasfill;
    stroke = source.stroke;
    hasstroke = source.hasstroke;
    const int n = usedPoints(source);
    npoints = n;
    xpoints.assign(source.xpoints.begin(), source.xpoints.begin() + n);
    ypoints.assign(source.ypoints.begin(), source.ypoints.begin() + n);
    groupnumber = source.groupnumber;
    depth = source.depth;
}

std::shared_ptr<PolyLine> PolyLine::copy() const
{
    auto line = std::make_shared<PolyLine>();
    line->copyFrom(*this);
    return line;
}

void PolyLine::rotate(float angle, float cx, float cy)
{
    const int n = usedPoints(*this);
    for (int i = 0; i < n; ++i) {
        const float dx = xpoints[i] - cx;
        const float dy = ypoints[i] - cy;
        const auto theta = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
        const auto r = static_cast<float>(
            std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        // Works in polar form about (cx, cy) with the angle in radians: (1,0) turned by pi/2 about
        // (0,0) becomes about (0,1).
        const float phi = angle + theta;
        xpoints[i] = static_cast<float>(r * std::cos(static_cast<double>(phi)) + cx);
        ypoints[i] = static_cast<float>(r * std::sin(static_cast<double>(phi)) + cy);
    }
}

int PolyLine::atPoint(float x, float y, float tol) const
{
    const int n = usedPoints(*this);
    // A hit lies within three tolerances of a point, measured as straight-line distance; the first
    // such point wins.
    const double radius = 3.0 * tol;
    for (int i = 0; i < n; ++i) {
        const double dx = static_cast<double>(x) - xpoints[i];
        const double dy = static_cast<double>(y) - ypoints[i];
        if (std::sqrt(dx * dx + dy * dy) < radius)
            return i;
    }
    return -1;
}

bool PolyLine::FuzzyBetween(float v, float a, float b, float tol)
{
    if (b < a)
        std::swap(a, b);
    // Sums rounded to float, as stored coordinates are. Written with >= so that
    // a NaN position (from a zero-sized view) never counts as between.
    const float widenedUp = v + tol;
    const float widenedDown = v - tol;
    // Tests v against [a - tol, b + tol]: v 5.5, a 0, b 5, tol 1 gives 6.5 >= 0 and 5 >= 4.5, so
    // true.
    return widenedUp >= a && b >= widenedDown;
}

int PolyLine::onEdge(float x, float y, float tol) const
{
    const int n = usedPoints(*this);
    const auto t2 = static_cast<float>(2.0 * tol);
    const double strip = 3.0 * tol;
    for (int i = 0; i + 1 < n; ++i) {
        const float x0 = xpoints[i];
        const float y0 = ypoints[i];
        const float x1 = xpoints[i + 1];
        const float y1 = ypoints[i + 1];
        // A segment less than tol wide in x or in y only needs its box, widened by tol, to contain
        // the point.
        if (std::fabs(x1 - x0) < tol || std::fabs(y1 - y0) < tol) {
            if (FuzzyBetween(x, x0, x1, tol) && FuzzyBetween(y, y0, y1, tol))
                return i;
            continue;
        }
        // Other segments must first hold the point in their box widened by 2 tol, and then lie
        // within 3 tol of it along the perpendicular.
        if (!FuzzyBetween(x, x0, x1, t2) || !FuzzyBetween(y, y0, y1, t2))
            continue;
        const float ex = x1 - x0;
        const float ey = y1 - y0;
        const auto length = static_cast<float>(
            std::sqrt(static_cast<double>(ex) * ex + static_cast<double>(ey) * ey));
        if (length < 1e-13)
            return i;
        const float ux = ex / length;
        const float uy = ey / length;
        const float px = x - x0;
        const float py = y - y0;
        const auto along = static_cast<float>(static_cast<double>(ux) * px + static_cast<double>(uy) * py);
        // The perpendicular distance squared is |p|² minus the projection squared: segment
        // (0,0)-(10,10), tol 1 and point (5,6) give along 7.78 and squared 61 - 60.5 = 0.5, so the
        // distance is 0.71, under 3, and the result is edge 0.
        const double squared = static_cast<double>(px) * px + static_cast<double>(py) * py
                               - static_cast<double>(along) * along;
        // Rounding can leave a point on the line a hair below zero; that is
        // distance zero, not a failed test.
        const auto distance = static_cast<float>(std::sqrt(std::max(squared, 0.0)));
        if (distance < strip)
            return i;
    }
    return -1;
}

bool PolyLine::IsInside(float x, float y) const
{
    const int n = usedPoints(*this);
    if (n <= 1)
        return false;
    // An open outline is tested as if its first point followed its last; the
    // closing edge is walked here instead of being appended.
    const int edges = isClosed() ? n - 1 : n;
    int count = 0;
    for (int i = 0; i < edges; ++i) {
        const int next = (i + 1 < n) ? i + 1 : 0;
        const float x0 = xpoints[i];
        const float y0 = ypoints[i];
        const float x1 = xpoints[next];
        const float y1 = ypoints[next];
        // Half-open in y, so a vertex shared by two edges counts for only one of them, and
        // horizontal edges never count.
        const bool straddles = (y0 <= y && y < y1) || (y1 <= y && y < y0);
        if (!straddles)
            continue;
        float crossing = x0;
        if (x0 != x1) {
            const double m = (static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0);
            // The x where the edge meets the horizontal line through y, solved from y = m·x + (y0
            // - m·x0).
            crossing = static_cast<float>((y - (y0 - m * x0)) / m);
        }
        if (crossing < x)
            ++count;
    }
    // An odd count of crossings to the left means inside: for the square
    // (0,0),(10,0),(10,10),(0,10),(0,0), the point (5,5) is crossed only by the edge at x 0,
    // giving 1.
    return count % 2 == 1;
}

void PolyLine::draw(QPainter &g, const TwoDConverter &conv) const
{
    drawUtility(g, conv, true);
}

void PolyLine::drawUtility(QPainter &g, const TwoDConverter &conv, bool fillEnabled) const
{
    const int n = usedPoints(*this);
    // draw() always passes true; the flag lets a caller draw only the outline.
    const bool paintFill = hasfill && fillEnabled;
    if (n == 0 || (!paintFill && !hasstroke))
        return;

    // Boxes have five points, so this stays on the stack.
    QVarLengthArray<QPoint, 8> pixels(n);
    for (int i = 0; i < n; ++i) {
        int px = 0;
        int py = 0;
        conv.ConvertForOutput(xpoints[i], ypoints[i], px, py);
        pixels[i] = QPoint(px, py);
    }

    const QPen previousPen = g.pen();
    const QBrush previousBrush = g.brush();
    if (paintFill) {
        // No pen while filling, so the outline is drawn only once, below, in the stroke colour.
        g.setPen(Qt::NoPen);
        g.setBrush(fill);
        g.drawPolygon(pixels.constData(), n);
    }
    // A stroke needs at least two points; a single point can still be filled.
    if (hasstroke && n >= 2) {
        // Same width as the painter had; only the colour is ours.
        QPen outline = previousPen;
        if (outline.style() == Qt::NoPen)
            outline.setStyle(Qt::SolidLine);
        outline.setColor(stroke);
        g.setPen(outline);
        g.drawPolyline(pixels.constData(), n);
    }
    // Restores the caller's pen and brush, so drawing one line never changes the next.
    g.setPen(previousPen);
    g.setBrush(previousBrush);
}
