#pragma once

#include <QColor>
#include <memory>
#include <vector>

class QPainter;
class TwoDConverter;

// An ordered run of points in model coordinates with optional fill and
// outline. A closed outline repeats its first point at the end; there is no
// implicit closing edge. Coordinates are stored as 32-bit floats.
class PolyLine
{
public:
    int npoints = 0;
    std::vector<float> xpoints;
    std::vector<float> ypoints;
    QColor fill = QColor(0, 0, 0);
    bool hasfill = false;
    QColor stroke = QColor(0, 0, 0);
    bool hasstroke = false;
    bool invisible = false;
    int groupnumber = 0;
    int depth = 0;
    bool locked = false;

    void Init();
    void Append(float x, float y);
    void close();
    bool isClosed() const;
    void copyFrom(const PolyLine &source);
    std::shared_ptr<PolyLine> copy() const;
    void rotate(float angle, float cx, float cy);

    // Hit tests; tolerance in model units.
    int atPoint(float x, float y, float tol) const;
    int onEdge(float x, float y, float tol) const;
    static bool FuzzyBetween(float v, float a, float b, float tol);
    // Even-odd test; an open outline is tested as if closed.
    bool IsInside(float x, float y) const;

    void draw(QPainter &g, const TwoDConverter &conv) const;
    void drawUtility(QPainter &g, const TwoDConverter &conv, bool fillEnabled) const;
};

using PolyLinePtr = std::shared_ptr<PolyLine>;
