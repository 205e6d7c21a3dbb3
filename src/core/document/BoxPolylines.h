#pragma once

#include "core/document/Disc.h"
#include "core/geometry/PolyLineList.h"

#include <QColor>

class VolvelleDocument;

// Turns every box into a closed quadrilateral (highlighted for curbox), one
// polyline per box in column order, and records each box's polyline index in
// its Box entry. The row copies are not kept in the list: RowCopies works
// them out from the box's outline whenever one is drawn. Boxes on the face not
// `shown` keep their place in the list, neither drawn nor hit.
PolyLineList CreatePolylineList(VolvelleDocument &document, int curbox, const QColor &highlight,
                                Face shown = Face::Front);

// The same list, built into `list` in place of what it held. Polylines that
// only `list` holds are rewritten rather than reallocated; polylines shared
// with anyone else are left as they are and replaced by new ones.
void CreatePolylineList(VolvelleDocument &document, int curbox, const QColor &highlight, PolyLineList &list,
                        Face shown = Face::Front);

// The locked light-grey copy of one box for every further row of a table of
// `rows` rows: row j's copy is the box's outline turned by j / rows of a full
// turn about the disc's centre, counter-clockwise as seen from the front and
// clockwise as seen from the back. Each point's angle and distance from the
// centre are worked out once, so a copy costs a sine and cosine per point,
// and its points are bit for bit those PolyLine::rotate would give.
class RowCopies
{
public:
    RowCopies(const PolyLine &box, int rows, Face face = Face::Front);

    // How many points each copy has (at most five).
    int pointCount() const { return count_; }
    // The points of row j's copy, 1 <= row < rows; pointCount() each.
    void outline(int row, float *xs, float *ys) const;
    // Row j's copy as a polyline of its own, styled as drawn.
    void makeCopy(int row, PolyLine &copy) const;

    static QColor fill();

    // The farthest any point of the box lies from the disc's centre, and the
    // nearest the box's outline comes to it (0 when it covers the centre):
    // every copy keeps both distances.
    float farthestReach() const;
    float nearestReach() const;

private:
    static constexpr int mostPoints = 5;
    const PolyLine &box_;
    int rows_;
    double step_;
    int count_;
    float theta_[mostPoints] = {};
    float r_[mostPoints] = {};
    bool repeatsFirst_[mostPoints] = {};
};
