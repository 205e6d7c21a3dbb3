#pragma once

#include "core/geometry/PolyLine.h"

#include <QString>
#include <vector>

// An ordered list of shared polylines. Index order is both drawing order and
// hit-test priority: the last matching polyline wins.
class PolyLineList
{
public:
    int nlines = 0;
    std::vector<PolyLinePtr> lines;

    void Init();
    void append(const PolyLinePtr &line);
    void draw(QPainter &g, const TwoDConverter &conv) const;

    // Answers "point", "edge" or "polygon" for the highest-indexed unlocked
    // polyline that matches; the out-parameters are untouched when nothing does.
    bool atXY(float x, float y, float tol, QString &kind, int &lineIndex, int &partIndex) const;
};
