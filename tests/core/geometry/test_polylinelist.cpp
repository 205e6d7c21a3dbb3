/*
 * Tests PolyLineList, which holds shared PolyLine objects in index order, hit-tests a model point
 * with atXY and paints its lines. square builds a closed, stroked square with an optional fill.
 * The atXY rows place such squares at index 0 and index 1, then read back the kind of hit, the
 * line index and the part index. A miss must leave all three outputs untouched, so the slots
 * preset them to marker values and compare them afterwards.
 */
#include "core/geometry/PolyLineList.h"
#include "core/geometry/TwoDConverter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

constexpr float tol = 0.005f;

// Corners run (x,y), (x+side,y), (x+side,y+side), (x,y+side), and close appends corner 0 again, so
// edge k starts at corner k.
PolyLinePtr square(float x, float y, float side, bool filled = true)
{
    auto line = std::make_shared<PolyLine>();
    line->Append(x, y);
    line->Append(x + side, y);
    line->Append(x + side, y + side);
    line->Append(x, y + side);
    line->close();
    line->hasstroke = true;
    line->hasfill = filled;
    return line;
}

} // namespace

class TestPolyLineList : public QObject
{
    Q_OBJECT

private slots:
    void appendAndInit();
    void emptyListFindsNothing();
    void atXY_data();
    void atXY();
    void zeroSizedViewFindsNothing();
    void drawPaintsInIndexOrder();
    void emptyListDrawsNothing();
};

void TestPolyLineList::appendAndInit()
{
    PolyLineList list;
    QCOMPARE(list.nlines, 0);
    const PolyLinePtr shared = square(0, 0, 1);
    list.append(shared);
    list.append(square(2, 2, 1));
    QCOMPARE(list.nlines, 2);
    // The list holds the object itself, not a copy.
    shared->xpoints[0] = -4.0f;
    QCOMPARE(list.lines[0]->xpoints[0], -4.0f);
    // Init empties the list, but the line stays alive through shared and can be appended again.
    list.Init();
    QCOMPARE(list.nlines, 0);
    list.append(shared);
    QCOMPARE(list.nlines, 1);
    QCOMPARE(list.lines[0], shared);
}

void TestPolyLineList::emptyListFindsNothing()
{
    const PolyLineList list;
    QString kind = "unchanged";
    int lineIndex = 42;
    int partIndex = 43;
    QVERIFY(!list.atXY(0, 0, tol, kind, lineIndex, partIndex));
    QCOMPARE(kind, QString("unchanged"));
    QCOMPARE(lineIndex, 42);
    QCOMPARE(partIndex, 43);
}

// Fixture: filled square A = (0,0)-(1,1) at index 0, then the square B =
// (0.5,0.5)-(1.5,1.5) at index 1, filled, outlined only, or locked.
void TestPolyLineList::atXY_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("lineIndex");
    QTest::addColumn<int>("partIndex");

    // At (0.75, 0.75) both interiors contain the point, and index 1 is reported, with part -1
    // marking an interior hit.
    QTest::newRow("inside both: later wins") << "filled" << 0.75f << 0.75f << true << "polygon" << 1 << -1;
    QTest::newRow("inside the first only") << "filled" << 0.25f << 0.25f << true << "polygon" << 0 << -1;
    // (0.99, 0.99) is about 0.014 from A's corner 2, inside the 0.015 corner radius, yet B's
    // interior wins, so any hit on a later line beats any hit on an earlier one.
    QTest::newRow("corner of first inside second")
        << "filled" << 0.99f << 0.99f << true << "polygon" << 1 << -1;
    QTest::newRow("corner of second") << "filled" << 1.51f << 1.5f << true << "point" << 1 << 2;
    // Within one line a corner outranks an edge. x = sqrt(0.01^2 - 0.004^2), about 0.00917, puts
    // the point exactly 0.01 from corner 0 and 0.004 from edge 0.
    QTest::newRow("corner beats edge: 0.01 off corner, 0.004 off edge")
        << "filled" << float(std::sqrt(0.01 * 0.01 - 0.004 * 0.004)) << 0.004f << true << "point" << 0 << 0;
    // Edge outranks interior: the point sits 0.004 above A's bottom edge, within tol.
    QTest::newRow("edge beats interior") << "filled" << 0.3f << 0.004f << true << "edge" << 0 << 0;
    QTest::newRow("outside everything") << "filled" << 3.0f << 3.0f << false << "" << -7 << -7;
    // A locked line is skipped outright, letting the search reach A beneath it.
    QTest::newRow("locked on top is skipped") << "locked" << 0.75f << 0.75f << true << "polygon" << 0 << -1;
    QTest::newRow("locked alone is never found") << "locked" << 1.25f << 1.25f << false << "" << -7 << -7;
    // Without a fill, B's interior yields nothing; only its outline can be hit.
    QTest::newRow("outline-only interior is no hit") << "outline" << 1.25f << 1.25f << false << "" << -7 << -7;
    QTest::newRow("outline-only interior over a fill") << "outline" << 0.75f << 0.75f << true << "polygon" << 0
                                                       << -1;
    // (1.0, 1.497) lies 0.003 below B's top edge, edge 2, which runs from (1.5, 1.5) to (0.5,
    // 1.5).
    QTest::newRow("outline-only edge") << "outline" << 1.0f << 1.497f << true << "edge" << 1 << 2;
    // (0.5, 0.5) is B's corner 0, yet with neither fill nor stroke B is passed over entirely, and
    // A's interior is reported.
    QTest::newRow("neither fill nor stroke is skipped") << "bare" << 0.5f << 0.5f << true << "polygon" << 0 << -1;
}

void TestPolyLineList::atXY()
{
    QFETCH(QString, second);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, found);
    QFETCH(QString, kind);
    QFETCH(int, lineIndex);
    QFETCH(int, partIndex);

    PolyLineList list;
    list.append(square(0, 0, 1));
    PolyLinePtr top = square(0.5f, 0.5f, 1);
    if (second == "locked")
        top->locked = true;
    if (second == "outline")
        top->hasfill = false;
    if (second == "bare")
        top->hasfill = top->hasstroke = false;
    list.append(top);

    QString gotKind;
    int gotLine = -7;
    int gotPart = -7;
    // gotKind starts empty and the indices start at -7, so rows that expect a miss also check that
    // atXY wrote nothing.
    QCOMPARE(list.atXY(x, y, tol, gotKind, gotLine, gotPart), found);
    QCOMPARE(gotKind, kind);
    QCOMPARE(gotLine, lineIndex);
    QCOMPARE(gotPart, partIndex);
}

void TestPolyLineList::zeroSizedViewFindsNothing()
{
    // A view of zero size turns a mouse position into non-finite model
    // coordinates; nothing may be hit with them.
    TwoDConverter conv;
    conv.SetupUniformTransform(0, 0);
    float x = 0.0f;
    float y = 0.0f;
    conv.ConvertFromInput(0, 0, x, y);
    PolyLineList list;
    list.append(square(-1, -1, 2));
    QString kind;
    int lineIndex = -7;
    int partIndex = -7;
    QVERIFY(!list.atXY(x, y, tol, kind, lineIndex, partIndex));
    QCOMPARE(lineIndex, -7);
}

void TestPolyLineList::drawPaintsInIndexOrder()
{
    PolyLineList list;
    // On a 100 by 100 view, the bottom square spans columns 25 to 55 and rows 45 to 75, and the
    // top square spans columns 40 to 70 and rows 30 to 60. So (50, 50) lies in both, (30, 70) only
    // in the bottom one and (65, 35) only in the top one.
    PolyLinePtr bottom = square(-0.5f, -0.5f, 0.6f);
    bottom->fill = QColor(0, 0, 255);
    PolyLinePtr top = square(-0.2f, -0.2f, 0.6f);
    top->fill = QColor(0, 255, 0);
    list.append(bottom);
    list.append(top);

    TwoDConverter conv;
    conv.SetupUniformTransform(100, 100);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    list.draw(painter, conv);
    painter.end();
    QCOMPARE(image.pixel(50, 50), qRgb(0, 255, 0)); // overlap: the later one
    QCOMPARE(image.pixel(30, 70), qRgb(0, 0, 255)); // the first one alone
    QCOMPARE(image.pixel(65, 35), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
}

void TestPolyLineList::emptyListDrawsNothing()
{
    PolyLineList list;
    list.append(square(-0.5f, -0.5f, 1));
    // After Init the list holds no lines, so draw must leave every pixel matching the copy taken
    // before painting.
    list.Init();
    TwoDConverter conv;
    conv.SetupUniformTransform(40, 40);
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImage blank = image.copy();
    QPainter painter(&image);
    list.draw(painter, conv);
    painter.end();
    QCOMPARE(image, blank);
}

QTEST_MAIN(TestPolyLineList)
#include "test_polylinelist.moc"
