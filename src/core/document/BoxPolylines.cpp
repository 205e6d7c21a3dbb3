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

// A closed box has five points; a zero-sized one four.
constexpr int mostBoxPoints = 5;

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
    if (!line || line.use_count() != 1)
        line = std::make_shared<PolyLine>();
    return *line;
}

void makeBoxPolyline(PolyLine &line, const Box &box, const QColor &fill)
{
    line.Init();
    line.locked = false;
    line.groupnumber = 0;
    line.depth = 0;
    line.hasstroke = true;
    line.stroke = boxStroke;
    line.hasfill = true;
    line.fill = fill;
    line.Append(box.boxx, box.boxy);
    line.Append(box.boxx + box.boxdx, box.boxy);
    line.Append(box.boxx + box.boxdx, box.boxy + box.boxdy);
    line.Append(box.boxx, box.boxy + box.boxdy);
    line.close();
    line.rotate(box.boxorientation, box.boxx, box.boxy);
}

// Every row's copy turns the same box about the origin, so each point's
// angle and distance from the origin are worked out once per box; a copy
// then costs a sine and cosine per point. The arithmetic is PolyLine::rotate's
// step for step, so the points come out bit for bit the same.
class CopyTurner
{
public:
    explicit CopyTurner(const PolyLine &box)
        : count_(std::min(box.npoints, mostBoxPoints))
    {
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

    int count() const { return count_; }

    void turn(float angle, float *xs, float *ys) const
    {
        for (int i = 0; i < count_; ++i) {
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

private:
    static constexpr float centre = 0.0f;
    int count_;
    float theta_[mostBoxPoints] = {};
    float r_[mostBoxPoints] = {};
    bool repeatsFirst_[mostBoxPoints] = {};
};

void makeRowCopy(PolyLine &copy, const PolyLine &box, const CopyTurner &turner, float angle)
{
    copy.invisible = box.invisible;
    copy.groupnumber = box.groupnumber;
    copy.depth = box.depth;
    copy.hasfill = box.hasfill;
    copy.stroke = box.stroke;
    copy.hasstroke = false;
    copy.locked = true;
    copy.fill = copyFill;
    const int n = turner.count();
    copy.npoints = n;
    copy.xpoints.resize(size_t(n));
    copy.ypoints.resize(size_t(n));
    turner.turn(angle, copy.xpoints.data(), copy.ypoints.data());
}

// Copies of a box that is not an ordinary quadrilateral take the long way.
void makeRowCopySlowly(PolyLine &copy, const PolyLine &box, float angle)
{
    copy.copyFrom(box);
    copy.hasstroke = false;
    copy.locked = true;
    copy.fill = copyFill;
    copy.rotate(angle, 0.0f, 0.0f);
}

} // namespace

void CreatePolylineList(VolvelleDocument &document, int curbox, bool includeCopies, const QColor &highlight,
                        PolyLineList &list)
{
    list.nlines = 0;

    // The box array and the columns are kept in step; never read past either.
    const int columns = std::min(document.columns(), static_cast<int>(document.boxes().size()));
    const int rows = document.rows();
    const bool withCopies = includeCopies && rows > 1;
    const size_t total = static_cast<size_t>(columns) * static_cast<size_t>(withCopies ? rows : 1);
    list.lines.reserve(total);

    const auto step = withCopies ? static_cast<float>(fullTurn / rows) : 0.0f;
    int next = 0;
    for (int i = 0; i < columns; ++i) {
        PolyLine &boxLine = slot(list, next);
        makeBoxPolyline(boxLine, document.box(i), i == curbox ? highlight : boxFill);
        document.setBoxPolylineNumber(i, next);
        ++next;
        if (!withCopies)
            continue;
        const bool ordinary = boxLine.npoints <= mostBoxPoints;
        const CopyTurner turner(boxLine);
        for (int j = 1; j < rows; ++j, ++next) {
            const auto angle = static_cast<float>(j * static_cast<double>(step));
            PolyLine &copy = slot(list, next);
            if (ordinary)
                makeRowCopy(copy, boxLine, turner, angle);
            else
                makeRowCopySlowly(copy, boxLine, angle);
        }
    }
    // What a longer earlier list held beyond the new end is dropped.
    list.lines.resize(static_cast<size_t>(next));
    list.nlines = next;
}

PolyLineList CreatePolylineList(VolvelleDocument &document, int curbox, bool includeCopies,
                                const QColor &highlight)
{
    PolyLineList list;
    list.Init();
    CreatePolylineList(document, curbox, includeCopies, highlight, list);
    return list;
}
