/*
 * Holds an ordered list of shared polylines. Only the first nlines are in use. append fills the
 * next slot. draw paints the lines in list order. atXY finds the last unlocked, visible line under
 * a point.
 */
#include "geometry/PolyLineList.h"

#include <algorithm>

namespace {

// Clamps nlines to between 0 and the vector's size, so neither a negative nor a stale count can
// index past the vector.
int usedLines(const PolyLineList &list)
{
    return std::max(0, std::min(list.nlines, static_cast<int>(list.lines.size())));
}

} // namespace

void PolyLineList::Init()
{
    nlines = 0;
    lines.clear();
}

void PolyLineList::append(const PolyLinePtr &line)
{
    // A negative nlines is treated as 0. The vector grows only when the slot does not exist yet;
    // slots past nlines are reused and overwritten.
    const auto index = static_cast<size_t>(std::max(nlines, 0));
    if (lines.size() <= index)
        lines.resize(index + 1);
    lines[index] = line;
    nlines = static_cast<int>(index) + 1;
}

void PolyLineList::draw(QPainter &g, const TwoDConverter &conv) const
{
    const int n = usedLines(*this);
    for (int i = 0; i < n; ++i) {
        // Empty slots are skipped.
        if (lines[i])
            lines[i]->draw(g, conv);
    }
}

// Within one line a corner beats an edge, and an edge beats the inside. On a match, kind,
// lineIndex and partIndex are set; they are left untouched when nothing matches.
bool PolyLineList::atXY(float x, float y, float tol, QString &kind, int &lineIndex, int &partIndex) const
{
    bool found = false;
    const int n = usedLines(*this);
    // No early exit: a later match overwrites an earlier one, so the topmost
    // polyline under the point wins.
    for (int i = 0; i < n; ++i) {
        const PolyLine *line = lines[i].get();
        // Locked lines, such as row copies, and lines with neither fill nor stroke cannot be
        // picked.
        if (!line || line->locked || (!line->hasfill && !line->hasstroke))
            continue;
        const int corner = line->atPoint(x, y, tol);
        if (corner >= 0) {
            kind = QStringLiteral("point");
            lineIndex = i;
            partIndex = corner;
            found = true;
            continue;
        }
        const int edge = line->onEdge(x, y, tol);
        if (edge >= 0) {
            kind = QStringLiteral("edge");
            lineIndex = i;
            partIndex = edge;
            found = true;
            continue;
        }
        // Only filled lines can be picked by their inside. partIndex is then -1, since no corner
        // or edge is meant.
        if (line->hasfill && line->IsInside(x, y)) {
            kind = QStringLiteral("polygon");
            lineIndex = i;
            partIndex = -1;
            found = true;
        }
    }
    return found;
}
