/*
 * Builds the editor's polyline list from the document's boxes, one closed, turned rectangle per
 * column. It also works out, on demand, the light-grey copies of a box turned about the disc's
 * centre, one per further row. CreatePolylineList reuses polylines that only the list holds and
 * writes each box's index back into the document. RowCopies works out each outline point's angle
 * and distance once, so each row's copy needs only a sine and a cosine per point.
 */
#include "core/document/BoxPolylines.h"

#include "core/document/VolvelleDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Two pi to the ten digits the row spacing has always used; a more exact
// value would shift every copy by a hair.
constexpr double fullTurn = 6.283185307;

const QColor boxStroke(0, 0, 0);
const QColor boxFill(128, 128, 128);
const QColor copyFill(192, 192, 192);


// Compares bit patterns, so only an exact repeat of the first point counts, and -0 does not match
// +0.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A polyline of the list that may be rewritten: one only the list holds, or
// a fresh one.
PolyLine &slot(PolyLineList &list, int index)
{
    const auto at = static_cast<size_t>(index);
    if (list.lines.size() <= at)
        list.lines.resize(at + 1);
    PolyLinePtr &line = list.lines[at];
    // A polyline also held elsewhere is replaced, not changed, so anyone holding the old one keeps
    // the old outline.
    if (!line || line.use_count() != 1)
        line = std::make_shared<PolyLine>();
    return *line;
}

void makeBoxPolyline(PolyLine &line, const Box &box, const QColor &fill, bool shown)
{
    line.Init();
    line.locked = false;
    line.groupnumber = 0;
    line.depth = 0;
    line.hasstroke = true;
    line.stroke = boxStroke;
    line.hasfill = true;
    line.fill = fill;
    // The corners run from the reference corner along the box's axes. The outline is then closed
    // and turned about that corner by the orientation in radians.
    line.Append(box.boxx, box.boxy);
    line.Append(box.boxx + box.boxdx, box.boxy);
    line.Append(box.boxx + box.boxdx, box.boxy + box.boxdy);
    line.Append(box.boxx, box.boxy + box.boxdy);
    line.close();
    line.rotate(box.boxorientation, box.boxx, box.boxy);
    if (!shown) {
        // A window of the other face: kept in its place in the list, neither drawn nor hit.
        line.hasstroke = false;
        line.hasfill = false;
        line.locked = true;
    }
}

} // namespace

RowCopies::RowCopies(const PolyLine &box, int rows, Face face)
    : box_(box)
    , rows_(rows)
    , step_(rows > 0 ? RowTurnSign(face) * static_cast<double>(static_cast<float>(fullTurn / rows)) : 0.0)
    , count_(std::min(box.npoints, mostPoints))
{
    constexpr float centre = 0.0f;
    for (int i = 0; i < count_; ++i) {
        const float dx = box.xpoints[size_t(i)] - centre;
        const float dy = box.ypoints[size_t(i)] - centre;
        theta_[i] = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
        r_[i] = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
        // A closed outline ends on its first point, which turns to the same place.
        repeatsFirst_[i] = i > 0 && sameBits(box.xpoints[size_t(i)], box.xpoints[0])
                           && sameBits(box.ypoints[size_t(i)], box.ypoints[0]);
    }
}

void RowCopies::outline(int row, float *xs, float *ys) const
{
    constexpr float centre = 0.0f;
    // row * step_ is worked out in double, then narrowed; for example, row 3 of 12 gives about
    // 1.5708.
    const auto angle = static_cast<float>(row * step_);
    for (int i = 0; i < count_; ++i) {
        // Copying point 0 keeps the outline closed bit for bit without working out the sine and
        // cosine again.
        if (repeatsFirst_[i]) {
            xs[i] = xs[0];
            ys[i] = ys[0];
            continue;
        }
        const float phi = angle + theta_[i];
        xs[i] = static_cast<float>(r_[i] * std::cos(static_cast<double>(phi)) + centre);
        ys[i] = static_cast<float>(r_[i] * std::sin(static_cast<double>(phi)) + centre);
    }
}

void RowCopies::makeCopy(int row, PolyLine &copy) const
{
    copy.Init();
    copy.invisible = box_.invisible;
    copy.groupnumber = box_.groupnumber;
    copy.depth = box_.depth;
    copy.hasfill = box_.hasfill;
    copy.stroke = box_.stroke;
    // Copies have no stroke, are locked and are filled light grey. Their visibility, group and
    // depth follow the box.
    copy.hasstroke = false;
    copy.locked = true;
    copy.fill = copyFill;
    copy.npoints = count_;
    copy.xpoints.resize(size_t(count_));
    copy.ypoints.resize(size_t(count_));
    outline(row, copy.xpoints.data(), copy.ypoints.data());
}

QColor RowCopies::fill()
{
    return copyFill;
}

float RowCopies::farthestReach() const
{
    float farthest = 0.0f;
    for (int i = 0; i < count_; ++i)
        farthest = std::max(farthest, r_[i]);
    return farthest;
}

float RowCopies::nearestReach() const
{
    if (count_ == 0)
        return 0.0f;
    // When the outline covers the centre, the nearest reach is 0. Otherwise the centre is
    // projected onto each edge, clamped to the edge's ends.
    if (box_.IsInside(0.0f, 0.0f))
        return 0.0f;
    double nearest = r_[0];
    // Edge i runs from point i to point i+1, wrapping round to point 0. A zero-length edge uses
    // its start point.
    for (int i = 0; count_ > 1 && i < count_; ++i) {
        const int next = (i + 1) % count_;
        const double ax = box_.xpoints[size_t(i)];
        const double ay = box_.ypoints[size_t(i)];
        const double bx = box_.xpoints[size_t(next)];
        const double by = box_.ypoints[size_t(next)];
        const double ex = bx - ax;
        const double ey = by - ay;
        const double length = ex * ex + ey * ey;
        // For example, the edge from (0.5, -1) to (0.5, 1) gives t = 2/4 = 0.5, the point (0.5, 0)
        // and a distance of 0.5.
        const double t = length > 0.0 ? std::clamp(-(ax * ex + ay * ey) / length, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(ax + t * ex, ay + t * ey));
    }
    return float(nearest);
}

void CreatePolylineList(VolvelleDocument &document, int curbox, const QColor &highlight, PolyLineList &list,
                        Face shown)
{
    list.nlines = 0;
    // The box array and the columns are kept in step; never read past either.
    const int columns = std::min(document.columns(), static_cast<int>(document.boxes().size()));
    list.lines.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        const Box &box = document.box(i);
        // Only the current box gets the highlight fill. A box on the face not shown keeps its
        // index but stays hidden and locked.
        makeBoxPolyline(slot(list, i), box, i == curbox ? highlight : boxFill, box.face == shown);
        // Because the list is built in column order, each polyline's index equals its column
        // index.
        document.setBoxPolylineNumber(i, i);
    }
    // What a longer earlier list held beyond the new end is dropped.
    list.lines.resize(static_cast<size_t>(columns));
    list.nlines = columns;
}

PolyLineList CreatePolylineList(VolvelleDocument &document, int curbox, const QColor &highlight, Face shown)
{
    PolyLineList list;
    list.Init();
    CreatePolylineList(document, curbox, highlight, list, shown);
    return list;
}
