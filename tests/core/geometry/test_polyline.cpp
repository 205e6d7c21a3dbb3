/*
 * Exercises PolyLine through QtTest's data-driven slots: each *_data slot fills rows that the slot
 * of the same name reads back with QFETCH. lineThrough builds an open outline by appending points
 * in order. closedUnitBox closes the unit square into five points, corners 0 to 3 plus a repeat of
 * corner 0, and serves as the fixture for the hit tests. The hit-test rows sit just inside and
 * just outside the limits set by one tolerance, tol. The drawing tests render through a 100 by 100
 * TwoDConverter onto an image and read back single pixels.
 */
#include "core/geometry/PolyLine.h"
#include "core/geometry/TwoDConverter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <limits>

using Points = QList<QPointF>;
// Registers the point list with Qt's meta-type system so it can serve as a test data column and be
// read with QFETCH.
Q_DECLARE_METATYPE(Points)

namespace {

// Hit tolerance in model units. The atPoint rows and the turned-box onEdge rows probe a radius of
// three times this, 0.015, while the axis-aligned onEdge rows probe tol itself.
constexpr float tol = 0.005f;

// Appends each point in list order, narrowing to float; an empty list yields a line with no
// points, and nothing closes the outline.
PolyLine lineThrough(const Points &points)
{
    PolyLine line;
    for (const QPointF &p : points)
        line.Append(float(p.x()), float(p.y()));
    return line;
}

Points unitSquare()
{
    return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
}

// close appends a copy of corner 0, so the box has four edges, each numbered by its start corner:
// 0 bottom, 1 right, 2 top, 3 left, as the onEdge rows expect.
PolyLine closedUnitBox()
{
    PolyLine box = lineThrough(unitSquare());
    box.close();
    return box;
}

} // namespace

class TestPolyLine : public QObject
{
    Q_OBJECT

private slots:
    void freshAndInit();
    void close_data();
    void close();
    void isClosed_data();
    void isClosed();
    void atPoint_data();
    void atPoint();
    void onEdge_data();
    void onEdge();
    void onEdgeTurnedBox_data();
    void onEdgeTurnedBox();
    void onEdgePointOnObliqueLine();
    void nanPositionHitsNothing();
    void isInside_data();
    void isInside();
    void isInsideLeavesOpenOutlineAlone();
    void rotate_data();
    void rotate();
    void copyIsIndependent();
    void draw_data();
    void draw();
    void drawUsesPainterWidthAndRestoresIt();
};

// Init must empty the points and clear the fill, stroke and invisible flags, and new points must
// then start again at index 0.
void TestPolyLine::freshAndInit()
{
    PolyLine line;
    QCOMPARE(line.npoints, 0);
    QVERIFY(!line.hasfill && !line.hasstroke && !line.locked);
    QCOMPARE(line.fill, QColor(0, 0, 0));

    line.Append(1, 2);
    line.hasfill = line.hasstroke = line.invisible = line.locked = true;
    line.fill = Qt::red;
    line.groupnumber = 3;
    line.Init();
    QCOMPARE(line.npoints, 0);
    QVERIFY(!line.hasfill && !line.hasstroke && !line.invisible);
    // Init leaves colours, lock and grouping as they were.
    QVERIFY(line.locked);
    QCOMPARE(line.fill, QColor(Qt::red));
    QCOMPARE(line.groupnumber, 3);
    line.Append(5, 6);
    QCOMPARE(line.npoints, 1);
    QCOMPARE(line.xpoints[0], 5.0f);
}

void TestPolyLine::close_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<int>("closedCount");
    QTest::newRow("empty") << Points{} << 0;
    QTest::newRow("one point") << Points{{0.3, 0.4}} << 1;
    QTest::newRow("square") << unitSquare() << 5;
    // The last point already equals the first, so close adds nothing; the empty, single-point and
    // all-coincide rows likewise keep their size.
    QTest::newRow("already closed") << Points{{0, 0}, {1, 0}, {1, 1}, {0, 0}} << 4;
    // Within isClosed's tolerance but not equal: close compares exactly.
    QTest::newRow("nearly closed") << Points{{0, 0}, {1, 0}, {0.005, 0}} << 4;
    QTest::newRow("all coincide") << Points{{0.2, 0.2}, {0.2, 0.2}, {0.2, 0.2}} << 3;
}

void TestPolyLine::close()
{
    QFETCH(Points, points);
    QFETCH(int, closedCount);
    PolyLine line = lineThrough(points);
    line.close();
    QCOMPARE(line.npoints, closedCount);
    // Only when close added a point must that new last point copy the first. The second close must
    // then change nothing, since the outline already ends where it starts.
    if (closedCount > points.size()) {
        QCOMPARE(line.xpoints[closedCount - 1], line.xpoints[0]);
        QCOMPARE(line.ypoints[closedCount - 1], line.ypoints[0]);
    }
    line.close();
    QCOMPARE(line.npoints, closedCount);
}

void TestPolyLine::isClosed_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<bool>("closed");
    QTest::newRow("one point") << Points{{0, 0}} << false;
    // The straight-line gap here is about 0.0127, yet the row expects closed, so each axis is held
    // to 0.01 separately rather than the distance.
    QTest::newRow("within 0.01") << Points{{0, 0}, {0.5, 0.5}, {0.009, -0.009}} << true;
    QTest::newRow("x off by 0.011") << Points{{0, 0}, {0.5, 0.5}, {0.011, 0}} << false;
    QTest::newRow("y off by 0.011") << Points{{0, 0}, {0.5, 0.5}, {0, -0.011}} << false;
    QTest::newRow("open square") << unitSquare() << false;
}

void TestPolyLine::isClosed()
{
    QFETCH(Points, points);
    QFETCH(bool, closed);
    QCOMPARE(lineThrough(points).isClosed(), closed);
}

void TestPolyLine::atPoint_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("index");
    // The radius is 3 * tol = 0.015, so 0.0149 lies inside and 0.0151 outside. On the diagonal,
    // 0.0105 * sqrt(2) is about 0.01485 and 0.0107 * sqrt(2) about 0.01513, so the limit is a true
    // distance, not a per-axis box.
    QTest::newRow("just under 3 tol") << 0.0149f << 0.0f << 0;
    QTest::newRow("just under, diagonal") << -0.0105f << -0.0105f << 0;
    QTest::newRow("just over 3 tol") << 0.0151f << 0.0f << -1;
    QTest::newRow("just over, diagonal") << -0.0107f << -0.0107f << -1;
    // (1.01, 0.005) is about 0.0112 from corner 1 at (1, 0), inside the radius.
    QTest::newRow("second corner") << 1.01f << 0.005f << 1;
    QTest::newRow("middle of an edge") << 0.5f << 0.0f << -1;
    // The closing point repeats corner 0; the first index found wins.
    QTest::newRow("closing point") << 0.001f << 0.001f << 0;
}

void TestPolyLine::atPoint()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, index);
    QCOMPARE(closedUnitBox().atPoint(x, y, tol), index);
}

void TestPolyLine::onEdge_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("edge");
    // The band reaches tol on either side of an axis-aligned edge, both inside and outside the
    // box.
    QTest::newRow("bottom, inside") << 0.5f << 0.004f << 0;
    QTest::newRow("right, outside") << 1.004f << 0.5f << 1;
    QTest::newRow("top") << 0.5f << 0.996f << 2;
    QTest::newRow("left") << -0.0049f << 0.3f << 3;
    QTest::newRow("centre") << 0.5f << 0.5f << -1;
    QTest::newRow("below by more than tol") << 0.5f << -0.0051f << -1;
    // The band also runs tol past each end, so x = 1.0049 still counts for the bottom edge. This
    // point is within tol of the right edge too, and the lower-numbered edge is reported.
    QTest::newRow("past the end of the bottom") << 1.0049f << 0.001f << 0;
    // Just over tol beyond x = 1, so neither the widened end of the bottom edge nor the band of
    // the right edge takes it.
    QTest::newRow("beyond the widened end") << 1.0051f << -0.0001f << -1;
}

void TestPolyLine::onEdge()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, edge);
    QCOMPARE(closedUnitBox().onEdge(x, y, tol), edge);
}

void TestPolyLine::onEdgeTurnedBox_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("edge");
    QTest::newRow("on the edge") << 0.0 << 0;
    QTest::newRow("just under 3 tol, inside") << 0.0149 << 0;
    QTest::newRow("just under 3 tol, outside") << -0.0149 << 0;
    QTest::newRow("just over 3 tol, inside") << 0.0151 << -1;
    QTest::newRow("just over 3 tol, outside") << -0.0151 << -1;
}

void TestPolyLine::onEdgeTurnedBox()
{
    QFETCH(double, offset);
    QFETCH(int, edge);
    PolyLine box = closedUnitBox();
    // A quarter-pi turn about the origin moves edge 0 from (0,0)-(1,0) to (0,0)-(c,c), with c =
    // cos(pi/4).
    box.rotate(float(M_PI / 4), 0, 0);
    // Edge 0 now runs along the diagonal; step square off its middle.
    const double c = std::cos(M_PI / 4);
    const double midX = 0.5 * c;
    const double midY = 0.5 * c;
    // Stepping offset * c back in x and forward in y moves along (-c, c), a unit normal, so the
    // point lies exactly offset from the edge. The rows expect hits up to 3 * tol on either side,
    // wider than the tol band of axis-aligned edges.
    const auto x = float(midX - offset * c);
    const auto y = float(midY + offset * c);
    QCOMPARE(box.onEdge(x, y, tol), edge);
}

void TestPolyLine::onEdgePointOnObliqueLine()
{
    // Points lying on an oblique edge are at distance zero, even where the
    // float arithmetic leaves the squared distance a hair below zero.
    int hits = 0;
    // Each k gives a different start and slope, so the midpoints meet many rounding patterns;
    // every one of the 399 must report edge 0.
    for (int k = 1; k < 400; ++k) {
        PolyLine line;
        const float ex = 0.1f + 0.0037f * float(k);
        const float ey = 0.7f - 0.0011f * float(k);
        line.Append(0.013f * float(k), -0.2f);
        line.Append(line.xpoints[0] + ex, -0.2f + ey);
        const float t = 0.5f;
        const float x = line.xpoints[0] + t * ex;
        const float y = -0.2f + t * ey;
        if (line.onEdge(x, y, tol) == 0)
            ++hits;
    }
    QCOMPARE(hits, 399);
}

void TestPolyLine::nanPositionHitsNothing()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // FuzzyBetween accepts its bounds in either order and widens them by tol, so 1.0049 lies
    // between 1 and 0 while 1.0051 does not. NaN compares false with every bound.
    QVERIFY(!PolyLine::FuzzyBetween(nan, 0, 1, tol));
    QVERIFY(PolyLine::FuzzyBetween(1.0049f, 1, 0, tol));
    QVERIFY(!PolyLine::FuzzyBetween(1.0051f, 1, 0, tol));
    const PolyLine box = closedUnitBox();
    // NaN coordinates must miss every corner, every edge and the interior, rather than matching by
    // default.
    QCOMPARE(box.atPoint(nan, nan, tol), -1);
    QCOMPARE(box.onEdge(nan, nan, tol), -1);
    QCOMPARE(box.onEdge(nan, 0.5f, tol), -1);
    QVERIFY(!box.IsInside(nan, nan));
}

void TestPolyLine::isInside_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("inside");
    const Points square = unitSquare();
    Points closedSquare = square;
    closedSquare.append(square.first());
    const Points triangle{{0, 0}, {1, 0}, {0, 1}};
    // Each case becomes two rows with the same expectation, one for the closed square and one for
    // the open square, so IsInside must treat an open outline as closed. Points on the bottom and
    // right edges count as inside, while points on the top and left edges do not.
    const struct
    {
        const char *name;
        float x;
        float y;
        bool inside;
    } squareCases[] = {
        {"centre", 0.5f, 0.5f, true},      {"bottom edge", 0.5f, 0.0f, true},
        {"top edge", 0.5f, 1.0f, false},   {"left edge", 0.0f, 0.5f, false},
        {"right edge", 1.0f, 0.5f, true},  {"right of it", 1.5f, 0.5f, false},
        {"left of it", -0.5f, 0.5f, false}, {"below it", 0.5f, -0.1f, false},
    };
    for (const auto &c : squareCases) {
        QTest::addRow("closed %s", c.name) << closedSquare << c.x << c.y << c.inside;
        QTest::addRow("open %s", c.name) << square << c.x << c.y << c.inside;
    }
    QTest::newRow("triangle inside") << triangle << 0.25f << 0.25f << true;
    QTest::newRow("triangle past hypotenuse") << triangle << 0.6f << 0.6f << false;
    // Fewer than three points enclose no area, so both rows expect outside, even at the single
    // point itself.
    QTest::newRow("one point") << Points{{0.5, 0.5}} << 0.5f << 0.5f << false;
    QTest::newRow("two points") << Points{{0, 0}, {1, 1}} << 0.9f << 0.5f << false;
}

void TestPolyLine::isInside()
{
    QFETCH(Points, points);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, inside);
    QCOMPARE(lineThrough(points).IsInside(x, y), inside);
}

void TestPolyLine::isInsideLeavesOpenOutlineAlone()
{
    // IsInside may close the outline for its own test, but the point count, the stored array and
    // isClosed must all stay as they were.
    const PolyLine open = lineThrough(unitSquare());
    QVERIFY(open.IsInside(0.5f, 0.5f));
    QCOMPARE(open.npoints, 4);
    QCOMPARE(open.xpoints.size(), size_t(4));
    QVERIFY(!open.isClosed());
}

void TestPolyLine::rotate_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    // Positive angles turn counter-clockwise with y pointing up. A quarter turn about the origin
    // takes (1, 0) to (0, 1), and half a turn about (1, 1) takes (2, 1) to (0, 1).
    QTest::newRow("quarter about origin") << float(M_PI / 2) << QPointF(0, 0) << QPointF(1, 0) << QPointF(0, 1);
    QTest::newRow("half about a corner") << float(M_PI) << QPointF(1, 1) << QPointF(2, 1) << QPointF(0, 1);
    QTest::newRow("clockwise eighth") << float(-M_PI / 4) << QPointF(0, 0) << QPointF(0, 1)
                                      << QPointF(M_SQRT1_2, M_SQRT1_2);
    QTest::newRow("centre stays") << 1.234f << QPointF(-0.3, 0.7) << QPointF(-0.3, 0.7) << QPointF(-0.3, 0.7);
}

void TestPolyLine::rotate()
{
    QFETCH(float, angle);
    QFETCH(QPointF, centre);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    PolyLine line;
    line.Append(float(from.x()), float(from.y()));
    line.rotate(angle, float(centre.x()), float(centre.y()));
    // 1e-6 absorbs the float rounding of sin and cos; on failure, the message prints the value
    // actually produced.
    QVERIFY2(std::fabs(line.xpoints[0] - to.x()) < 1e-6, qPrintable(QString::number(line.xpoints[0])));
    QVERIFY2(std::fabs(line.ypoints[0] - to.y()) < 1e-6, qPrintable(QString::number(line.ypoints[0])));
}

void TestPolyLine::copyIsIndependent()
{
    PolyLine source = closedUnitBox();
    source.fill = QColor(1, 2, 3);
    source.stroke = QColor(4, 5, 6);
    source.hasfill = true;
    source.locked = true;
    source.invisible = true;
    source.groupnumber = 7;
    source.depth = 8;

    // copy returns a new shared object carrying the points and every attribute set above, with
    // hasstroke still false as in the source.
    const PolyLinePtr copy = source.copy();
    QVERIFY(copy);
    QCOMPARE(copy->npoints, 5);
    QCOMPARE(copy->xpoints, source.xpoints);
    QCOMPARE(copy->ypoints, source.ypoints);
    QCOMPARE(copy->fill, source.fill);
    QCOMPARE(copy->stroke, source.stroke);
    QVERIFY(copy->hasfill && !copy->hasstroke && copy->locked && copy->invisible);
    QCOMPARE(copy->groupnumber, 7);
    QCOMPARE(copy->depth, 8);

    // Editing, rotating and extending the copy must leave the source's count and points untouched,
    // so the two do not share point storage.
    copy->xpoints[1] = 9.0f;
    copy->rotate(1.0f, 0, 0);
    copy->Append(3, 3);
    QCOMPARE(source.npoints, 5);
    QCOMPARE(source.xpoints[1], 1.0f);
    QCOMPARE(source.ypoints[2], 1.0f);
}

void TestPolyLine::draw_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("hasfill");
    QTest::addColumn<bool>("fillEnabled");
    QTest::addColumn<bool>("leftEdgeDrawn");
    QTest::addColumn<bool>("insideFilled");
    // leftEdgeDrawn stands for the closing line from the last corner back to the first;
    // insideFilled holds only when the line has a fill and the caller enables fill.
    QTest::newRow("stroke only, closed") << true << false << true << true << false;
    QTest::newRow("stroke only, open: no closing line") << false << false << true << false << false;
    QTest::newRow("fill and stroke") << true << true << true << true << true;
    QTest::newRow("fill disabled by caller") << true << true << false << true << false;
}

void TestPolyLine::draw()
{
    QFETCH(bool, closed);
    QFETCH(bool, hasfill);
    QFETCH(bool, fillEnabled);
    QFETCH(bool, leftEdgeDrawn);
    QFETCH(bool, insideFilled);

    // Corners land on pixels 25 and 75 of a 100-pixel square.
    PolyLine box = lineThrough({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
    if (closed)
        box.close();
    box.hasstroke = true;
    box.stroke = QColor(255, 0, 0);
    box.hasfill = hasfill;
    box.fill = QColor(0, 0, 255);
    TwoDConverter conv;
    // 100 by 100 gives scale 50 about pixel (50, 50) with y flipped, so x = -0.5 maps to column 25
    // but y = -0.5 maps to row 75.
    conv.SetupUniformTransform(100, 100);

    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter goes out of scope before the pixels are read, which ends painting on the
        // image.
        box.drawUtility(painter, conv, fillEnabled);
    }
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb white = qRgb(255, 255, 255);
    QCOMPARE(image.pixel(50, 75), red); // bottom edge
    QCOMPARE(image.pixel(75, 50), red); // right edge
    QCOMPARE(image.pixel(50, 25), red); // top edge
    // Without the closing line, the left edge shows what lies beneath it: the fill if one was
    // drawn, otherwise the white background.
    QCOMPARE(image.pixel(25, 50), leftEdgeDrawn ? red : (insideFilled ? blue : white));
    QCOMPARE(image.pixel(50, 50), insideFilled ? blue : white);
    // Pixels outside the square must stay white, so neither fill nor stroke may spill past the
    // outline.
    QCOMPARE(image.pixel(10, 50), white);
    QCOMPARE(image.pixel(90, 90), white);
}

void TestPolyLine::drawUsesPainterWidthAndRestoresIt()
{
    PolyLine box = lineThrough({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}});
    box.close();
    box.hasstroke = true;
    box.stroke = QColor(0, 128, 0);
    box.hasfill = true;
    box.fill = QColor(0, 0, 255);
    TwoDConverter conv;
    conv.SetupUniformTransform(100, 100);

    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPen pen(QColor(10, 20, 30), 7);
    painter.setPen(pen);
    painter.setBrush(Qt::yellow);
    // draw must use the line's own stroke and fill colours but keep the painter's pen width, and
    // must hand back the pen and brush it found.
    box.draw(painter, conv);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::yellow));
    painter.end();
    // A 7-pixel line reaches 3 pixels either side of the top edge.
    QCOMPARE(image.pixel(50, 22), qRgb(0, 128, 0));
    QCOMPARE(image.pixel(50, 28), qRgb(0, 128, 0));
    QCOMPARE(image.pixel(50, 50), qRgb(0, 0, 255));
}

QTEST_MAIN(TestPolyLine)
#include "test_polyline.moc"
