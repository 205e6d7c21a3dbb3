/*
 * Finds whether window outlines, or the cells they sweep on the text disc, come within a given
 * clearance of each other. Each box becomes a four-corner outline, with back-face outlines
 * mirrored into the front's view; a cell for another row is that outline turned by a whole number
 * of row steps about the disc's centre. Before any exact test, a cheap radial test and an angular
 * one over each outline's bearing narrow down the row offsets worth trying. Each remaining offset
 * is then checked with a separating-axis test.
 */
#include "core/layout/WindowOverlaps.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Outlines this close are taken as touching, not overlapping: stored corners
// are 32-bit floats.
constexpr double kTouching = 1e-7;

// Projects the point onto the segment and clamps the parameter to [0, 1], so points beyond either
// end measure to that end; a zero-length segment measures to its single point.
double distanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double ex = bx - ax;
    const double ey = by - ay;
    const double length2 = ex * ex + ey * ey;
    double t = length2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * ex), py - (ay + t * ey));
}

// The directions seen from the disc's centre that a shape covers, widened
// so that points within `clearance` of it are covered too. Whole when the
// shape comes that close to the centre.
struct Bearing
{
    bool whole = true;
    // from and to are angles in radians, not wrapped to [-π, π], with from <= to; nearest and
    // farthest are filled even when whole, because anyOffset's radial test uses them.
    double from = 0.0;
    double to = 0.0;
    double nearest = 0.0;
    double farthest = 0.0;
};

Bearing bearingOf(const WindowShape &shape, double clearance)
{
    Bearing bearing;
    bearing.nearest = shape.nearest();
    bearing.farthest = shape.farthest();
    // Near the centre the shape can face every direction, so from and to stay unused and whole
    // stays true.
    if (bearing.nearest <= clearance + kTouching)
        return bearing;
    // The sum of the corners points the same way as their mean, which is all atan2 needs.
    double cx = 0.0;
    double cy = 0.0;
    for (int k = 0; k < 4; ++k) {
        cx += shape.x[k];
        cy += shape.y[k];
    }
    const double centre = std::atan2(cy, cx);
    // Starting at 0 keeps the middle's direction inside the span; remainder puts each corner's
    // offset in [-π, π] around it.
    double low = 0.0;
    double high = 0.0;
    for (int k = 0; k < 4; ++k) {
        const double offset = std::remainder(std::atan2(shape.y[k], shape.x[k]) - centre, kTwoPi);
        low = std::min(low, offset);
        high = std::max(high, offset);
    }
    // A circle of radius clearance centred nearest away subtends asin(clearance / nearest) on each
    // side; for clearance 1 and nearest 2 that is asin 0.5 = π/6.
    const double widen = std::asin(std::min(1.0, clearance / bearing.nearest)) + 1e-9;
    bearing.whole = false;
    bearing.from = centre + low - widen;
    bearing.to = centre + high + widen;
    return bearing;
}

// Calls `visit(d)` for every row offset d (0 <= d < rows) at which cells of
// a and of b turned d rows on may meet; stops when it returns true.
template <typename Visit>
bool anyOffset(const Bearing &a, const Bearing &b, int rows, double clearance, bool skipZero, Visit visit)
{
    // Copies keep their distance from the centre.
    if (a.farthest + clearance <= b.nearest - kTouching || b.farthest + clearance <= a.nearest - kTouching)
        return false;
    const double step = kTwoPi / rows;
    // When either span is whole, or the two spans plus a step each side could reach round the full
    // turn, every offset is tried.
    if (a.whole || b.whole || (a.to - a.from) + (b.to - b.from) + 2 * step >= kTwoPi) {
        for (int d = skipZero ? 1 : 0; d < rows; ++d)
            if (visit(d))
                return true;
        return false;
    }
    // b turned by d steps meets a only when d * step lies in [low, high] (mod a turn).
    const double low = a.from - b.to;
    const double high = a.to - b.from;
    // One extra step on each side covers rounding at the ends. With rows 12 (step about 0.524),
    // low 0.1 and high 0.6, t runs from -1 to 3, and t = -1 becomes d = 11.
    const long long first = (long long)std::floor(low / step) - 1;
    const long long last = (long long)std::ceil(high / step) + 1;
    for (long long t = first; t <= last; ++t) {
        // Brings negative t into 0..rows-1.
        const int d = int(((t % rows) + rows) % rows);
        if (skipZero && d == 0)
            continue;
        if (visit(d))
            return true;
    }
    return false;
}

bool pairMeets(const WindowShape &a, const WindowShape &b, int rows, double clearance, bool sameWindow,
               int *offset)
{
    // At least one row keeps the step finite.
    rows = std::max(rows, 1);
    const Bearing ba = bearingOf(a, clearance);
    const Bearing bb = bearingOf(b, clearance);
    const double step = kTwoPi / rows;
    int found = -1;
    // For the same window, d = 0 would compare a cell with itself, so it is skipped.
    anyOffset(ba, bb, rows, clearance, sameWindow, [&](int d) {
        if (ShapesApart(a, b.turned(d * step), clearance))
            return false;
        // The nearest offset either way round is the one worth naming.
        const int either = std::min(d, rows - d);
        if (found < 0 || either < found)
            found = either;
        // Stops once no smaller offset can be found: 0 for two windows, and 1 for one window,
        // whose 0 is skipped.
        return found <= (sameWindow ? 1 : 0);
    });
    if (offset)
        *offset = found;
    return found >= 0;
}

} // namespace

WindowShape ShapeOf(const Box &box)
{
    // Corner 0 is (boxx, boxy). Edge 0 to 1 runs boxdx along the orientation angle and edge 1 to 2
    // runs boxdy square to it, anticlockwise. At orientation 0 the corners are (x,y), (x+dx,y),
    // (x+dx,y+dy), (x,y+dy).
    const double c = std::cos(double(box.boxorientation));
    const double s = std::sin(double(box.boxorientation));
    const double x = box.boxx;
    const double y = box.boxy;
    const double dx = box.boxdx;
    const double dy = box.boxdy;
    WindowShape shape;
    shape.x[0] = x;
    shape.y[0] = y;
    shape.x[1] = x + dx * c;
    shape.y[1] = y + dx * s;
    shape.x[2] = x + dx * c - dy * s;
    shape.y[2] = y + dx * s + dy * c;
    shape.x[3] = x - dy * s;
    shape.y[3] = y + dy * c;
    return shape;
}

WindowShape CellShapeOf(const Box &box)
{
    WindowShape shape = ShapeOf(box);
    if (box.face == Face::Back)
        for (double &x : shape.x)
            x = -x;
    return shape;
}

WindowShape WindowShape::turned(double radians) const
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    WindowShape shape;
    for (int k = 0; k < 4; ++k) {
        shape.x[k] = x[k] * c - y[k] * s;
        shape.y[k] = x[k] * s + y[k] * c;
    }
    return shape;
}

double WindowShape::farthest() const
{
    double reach = 0.0;
    for (int k = 0; k < 4; ++k)
        reach = std::max(reach, std::hypot(x[k], y[k]));
    return reach;
}

double WindowShape::nearest() const
{
    // Inside when the centre lies on one side of every edge.
    bool left = true;
    bool right = true;
    double reach = INFINITY;
    for (int k = 0; k < 4; ++k) {
        const int n = (k + 1) % 4;
        // The sign of this cross product tells on which side of edge k to n the centre lies.
        const double cross = (x[n] - x[k]) * (0.0 - y[k]) - (y[n] - y[k]) * (0.0 - x[k]);
        left = left && cross >= 0;
        right = right && cross <= 0;
        reach = std::min(reach, distanceToSegment(0.0, 0.0, x[k], y[k], x[n], y[n]));
    }
    // Same sign on every edge, whichever way the corners wind, means the centre is inside.
    return (left || right) ? 0.0 : reach;
}

bool ShapesApart(const WindowShape &a, const WindowShape &b, double clearance)
{
    // Projects both outlines onto the unit axis and compares their extents. A zero-length axis,
    // from a collapsed edge or from middles that coincide, separates nothing.
    const auto separatedAlong = [&](double nx, double ny) {
        const double length = std::hypot(nx, ny);
        if (!(length > 0))
            return false;
        nx /= length;
        ny /= length;
        double aLow = INFINITY, aHigh = -INFINITY, bLow = INFINITY, bHigh = -INFINITY;
        for (int p = 0; p < 4; ++p) {
            const double pa = a.x[p] * nx + a.y[p] * ny;
            const double pb = b.x[p] * nx + b.y[p] * ny;
            aLow = std::min(aLow, pa);
            aHigh = std::max(aHigh, pa);
            bLow = std::min(bLow, pb);
            bHigh = std::max(bHigh, pb);
        }
        return bLow - aHigh >= clearance - kTouching || aLow - bHigh >= clearance - kTouching;
    };
    // Two convex outlines are apart when some edge's normal separates them;
    // the line between their middles stands in for the edges of a window
    // shrunk to a point.
    for (const WindowShape *edges : {&a, &b}) {
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            // (dy, -dx) is square to the edge from k to n.
            if (separatedAlong(edges->y[n] - edges->y[k], edges->x[k] - edges->x[n]))
                return true;
        }
    }
    // The summed corner differences are four times the vector between the middles, so they point
    // the same way.
    double dx = 0.0;
    double dy = 0.0;
    for (int p = 0; p < 4; ++p) {
        dx += b.x[p] - a.x[p];
        dy += b.y[p] - a.y[p];
    }
    return separatedAlong(dx, dy);
}

bool RowsApart(const Box &box, int rows, double clearance)
{
    // Fewer than two rows means a single cell, which nothing can cover.
    if (rows < 2)
        return true;
    const WindowShape shape = CellShapeOf(box);
    return !pairMeets(shape, shape, rows, clearance, true, nullptr);
}

bool CellsApart(const Box &a, const Box &b, int rows, double clearance)
{
    return a.face != b.face || !pairMeets(CellShapeOf(a), CellShapeOf(b), rows, clearance, false, nullptr);
}

std::vector<WindowCover> FindCoveredWindows(const std::vector<Box> &boxes, int columns, int rows)
{
    // Columns beyond the boxes given are ignored.
    columns = std::min(columns, int(boxes.size()));
    std::vector<WindowShape> shapes;
    shapes.reserve(size_t(std::max(columns, 0)));
    for (int i = 0; i < columns; ++i)
        shapes.push_back(CellShapeOf(boxes[size_t(i)]));
    std::vector<WindowCover> covers;
    for (int i = 0; i < columns; ++i) {
        int offset = 0;
        // With zero clearance, cells that only touch are not reported.
        if (rows >= 2 && pairMeets(shapes[size_t(i)], shapes[size_t(i)], rows, 0.0, true, &offset))
            covers.push_back({WindowCover::Kind::NeighbourRows, i, i, offset});
        for (int j = i + 1; j < columns; ++j) {
            if (boxes[size_t(i)].face != boxes[size_t(j)].face)
                continue;
            if (pairMeets(shapes[size_t(i)], shapes[size_t(j)], rows, 0.0, false, &offset))
                covers.push_back({offset == 0 ? WindowCover::Kind::Windows : WindowCover::Kind::OtherRows, i, j,
                                  offset});
        }
    }
    return covers;
}

std::vector<bool> CoveredColumns(const std::vector<WindowCover> &covers, int columns)
{
    // A negative count gives an empty result, and covers naming columns outside 0..columns-1 are
    // skipped.
    std::vector<bool> covered(size_t(std::max(columns, 0)), false);
    for (const WindowCover &cover : covers) {
        for (int column : {cover.column, cover.other})
            if (column >= 0 && column < columns)
                covered[size_t(column)] = true;
    }
    return covered;
}
