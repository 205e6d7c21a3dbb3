/*
 * Holds CreatePolylineList, in its returning and its in-place forms, to plainList, which builds
 * every box and row copy the long way. Floats are compared by their bits. The data rows cover a
 * 365-row calendar, twenty boxes, boxes on the axes, degenerate and NaN boxes, and two, one and
 * zero rows. The other tests rebuild one list after document edits and check which polylines are
 * rewritten and which are replaced.
 */
#include "core/document/BoxPolylines.h"
#include "support/BoxFixtures.h"
#include "core/document/VolvelleDocument.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

// The box polylines are built with shortcuts (each row's copy turned from
// angles worked out once per box, polylines rewritten in place, copies made
// only when asked for). These tests hold the result to the plain
// construction of every copy as an object of its own, bit for bit.

Q_DECLARE_METATYPE(std::vector<Box>)

namespace {

// The fill expected on the box at curbox; every other box is mid grey.
const QColor highlight(10, 100, 250);

void fill(VolvelleDocument &document, const std::vector<Box> &boxes, int rows)
{
    DocumentContents contents;
    for (size_t i = 0; i < boxes.size(); ++i)
        contents.headings.append(QString("C%1").arg(i));
    contents.boxes = boxes;
    // Each row has one empty cell per box, so the document has as many columns as boxes.
    contents.rows.assign(size_t(rows), QStringList(QVector<QString>(qsizetype(boxes.size()))));
    document.replaceContents(contents, QImage());
}

// Each box made and each copy turned the plain way, one call at a time.
PolyLineList plainList(const VolvelleDocument &document, int curbox, bool includeCopies)
{
    PolyLineList list;
    const int rows = document.rows();
    // The turn per row is worked out in double and cast to float once. Each copy's angle is j
    // times that float, widened to double and cast back. These are the exact steps the bitwise
    // comparison holds the builder to. With 365 rows the step is about 0.0172 radians.
    const auto step = static_cast<float>(6.283185307 / rows);
    for (int i = 0; i < document.columns(); ++i) {
        const Box &box = document.box(i);
        auto line = std::make_shared<PolyLine>();
        line->Init();
        line->hasstroke = true;
        line->stroke = QColor(0, 0, 0);
        line->hasfill = true;
        line->fill = i == curbox ? highlight : QColor(128, 128, 128);
        line->Append(box.boxx, box.boxy);
        line->Append(box.boxx + box.boxdx, box.boxy);
        line->Append(box.boxx + box.boxdx, box.boxy + box.boxdy);
        line->Append(box.boxx, box.boxy + box.boxdy);
        line->close();
        // The box turns about its reference corner (boxx, boxy), so that corner stays in place.
        line->rotate(box.boxorientation, box.boxx, box.boxy);
        list.append(line);
        // With fewer than two rows there are no copies, and the step is never used.
        if (!includeCopies || rows < 2)
            continue;
        for (int j = 1; j < rows; ++j) {
            PolyLinePtr copy = line->copy();
            copy->hasstroke = false;
            copy->locked = true;
            copy->fill = QColor(192, 192, 192);
            // Copies turn about the origin, not about the box.
            copy->rotate(static_cast<float>(j * static_cast<double>(step)), 0.0f, 0.0f);
            list.append(copy);
        }
    }
    return list;
}

// The boxes of a built list, each followed by its row copies as RowCopies
// makes them on demand.
PolyLineList expanded(const PolyLineList &boxes, int rows, bool includeCopies)
{
    PolyLineList list;
    for (int i = 0; i < boxes.nlines; ++i) {
        list.append(boxes.lines[size_t(i)]);
        if (!includeCopies || rows < 2)
            continue;
        // One RowCopies is made per box, and each row's copy is written into a fresh polyline. The
        // order matches plainList: a box, then its copies for rows 1 to rows-1.
        const RowCopies copies(*boxes.lines[size_t(i)], rows);
        for (int j = 1; j < rows; ++j) {
            auto copy = std::make_shared<PolyLine>();
            copies.makeCopy(j, *copy);
            list.append(copy);
        }
    }
    return list;
}

bool sameBits(float a, float b)
{
    // memcmp is used instead of ==, so a NaN matches a NaN with the same bits and 0.0 differs from
    // -0.0. The degenerate and axis rows depend on both.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when the two lists are the same, bit for bit; else the first difference.
QString difference(const PolyLineList &actual, const PolyLineList &expected)
{
    // Also catches a list whose nlines disagrees with the number of lines it stores.
    if (actual.nlines != expected.nlines || int(actual.lines.size()) != actual.nlines)
        return QString("%1 lines (%2 stored), expected %3")
            .arg(actual.nlines)
            .arg(actual.lines.size())
            .arg(expected.nlines);
    for (int k = 0; k < actual.nlines; ++k) {
        const PolyLine &a = *actual.lines[size_t(k)];
        const PolyLine &e = *expected.lines[size_t(k)];
        const QString where = QString("line %1: ").arg(k);
        if (a.npoints != e.npoints)
            return where + QString("%1 points, expected %2").arg(a.npoints).arg(e.npoints);
        if (a.hasfill != e.hasfill || a.fill != e.fill || a.hasstroke != e.hasstroke || a.stroke != e.stroke
            || a.locked != e.locked || a.invisible != e.invisible || a.groupnumber != e.groupnumber
            || a.depth != e.depth)
            return where + "flags or colours differ";
        // Nine significant digits in the message are enough to show which float differs.
        for (int p = 0; p < a.npoints; ++p)
            if (!sameBits(a.xpoints[size_t(p)], e.xpoints[size_t(p)])
                || !sameBits(a.ypoints[size_t(p)], e.ypoints[size_t(p)]))
                return where + QString("point %1 is (%2, %3), expected (%4, %5)")
                                   .arg(p)
                                   .arg(double(a.xpoints[size_t(p)]), 0, 'g', 9)
                                   .arg(double(a.ypoints[size_t(p)]), 0, 'g', 9)
                                   .arg(double(e.xpoints[size_t(p)]), 0, 'g', 9)
                                   .arg(double(e.ypoints[size_t(p)]), 0, 'g', 9);
    }
    return QString();
}

std::vector<Box> calendarBoxes()
{
    std::vector<Box> boxes;
    for (int i = 0; i < 6; ++i) {
        // Six boxes at 60-degree steps, each further out. For example, box 2 sits at angle 2π/3
        // with radius 0.25 + 0.22 = 0.47, is 0.1 by 0.015, and is turned by that same angle.
        const double angle = i * M_PI / 3.0;
        const double radius = 0.25 + 0.11 * i;
        boxes.push_back(makeBox(float(radius * std::cos(angle)), float(radius * std::sin(angle)), 0.1f, 0.015f,
                                float(angle)));
    }
    return boxes;
}

} // namespace

class TestBoxPolylineRebuild : public QObject
{
    Q_OBJECT

private slots:
    void matchesThePlainConstruction_data();
    void matchesThePlainConstruction();
    void rebuildingInPlaceMatchesAFreshList();
    void polylinesHeldElsewhereAreLeftAlone();
};

void TestBoxPolylineRebuild::matchesThePlainConstruction_data()
{
    QTest::addColumn<std::vector<Box>>("boxes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("curbox");
    QTest::addColumn<bool>("copies");

    // With 365 rows and copies on, each of the six boxes has 364 copies: 2184 copies to compare.
    QTest::newRow("calendar") << calendarBoxes() << 365 << 2 << true;
    QTest::newRow("calendar without copies") << calendarBoxes() << 365 << 2 << false;
    std::vector<Box> stairs;
    for (int i = 0; i < 20; ++i)
        stairs.push_back(makeBox(-0.8f + 0.1f * float(i), 0.1f * float(i), 0.4f, 0.1f, 0.0f));
    QTest::newRow("imported staircase") << stairs << 100 << -1 << true;
    // Corners on the axes and at the origin: signed zeros and atan2's edges.
    QTest::newRow("corners on the axes")
        << std::vector<Box>{makeBox(0.0f, 0.0f, 0.5f, 0.25f, 0.0f), makeBox(-0.0f, -0.5f, 0.5f, 0.5f, 0.0f),
                            makeBox(-0.5f, -0.0f, -0.5f, -0.25f, float(M_PI))}
        << 8 << 0 << true;
    // Zero-sized boxes have four points, not five; inside-out and absurd ones still turn.
    QTest::newRow("degenerate boxes")
        << std::vector<Box>{makeBox(0.3f, 0.2f, 0.0f, 0.0f, 0.0f), makeBox(0.3f, 0.2f, 0.0f, 0.2f, 1.0f),
                            makeBox(0.1f, 0.1f, -0.4f, -0.1f, -2.5f), makeBox(1e30f, -1e30f, 1e30f, 1e-30f, 7.0f),
                            makeBox(0.2f, 0.2f, 0.1f, 0.1f, std::numeric_limits<float>::quiet_NaN())}
        << 7 << -1 << true;
    // Two rows give one copy per box, turned half a turn.
    QTest::newRow("two rows") << calendarBoxes() << 2 << 5 << true;
    // One and zero rows must build the six boxes and no copies.
    QTest::newRow("one row") << calendarBoxes() << 1 << 0 << true;
    QTest::newRow("no rows") << calendarBoxes() << 0 << 0 << true;
}

void TestBoxPolylineRebuild::matchesThePlainConstruction()
{
    QFETCH(std::vector<Box>, boxes);
    QFETCH(int, rows);
    QFETCH(int, curbox);
    QFETCH(bool, copies);
    VolvelleDocument document;
    fill(document, boxes, rows);

    const PolyLineList built = CreatePolylineList(document, curbox, highlight);
    // The built list holds only the boxes; expanded() adds the copies.
    QCOMPARE(built.nlines, int(boxes.size()));
    const QString different = difference(expanded(built, rows, copies), plainList(document, curbox, copies));
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

void TestBoxPolylineRebuild::rebuildingInPlaceMatchesAFreshList()
{
    VolvelleDocument document;
    fill(document, calendarBoxes(), 30);
    PolyLineList list;
    // The in-place form writes into list, so later calls can reuse its polylines.
    CreatePolylineList(document, 0, highlight, list);
    QVERIFY2(difference(expanded(list, 30, true), plainList(document, 0, true)).isEmpty(), "first build");
    // Box 4's polyline is kept as a raw pointer, to see whether the next rebuild keeps the same
    // object.
    const PolyLine *reused = list.lines[4].get();

    // A turned box, another selection, then fewer rows.
    Box turned = document.box(1);
    turned.boxorientation += 0.3f;
    document.setBox(1, turned);
    CreatePolylineList(document, 3, highlight, list);
    QVERIFY2(difference(expanded(list, 30, true), plainList(document, 3, true)).isEmpty(), "after a turn");
    // Polylines only the list held were rewritten, not replaced.
    QCOMPARE(list.lines[4].get(), reused);

    document.removeRowAt(0);
    CreatePolylineList(document, 3, highlight, list);
    QVERIFY2(difference(expanded(list, 29, true), plainList(document, 3, true)).isEmpty(), "after a row went");
    // Removing a row must leave box 2 pointing at polyline 2.
    QCOMPARE(document.box(2).boxpolylinenumber, 2);

    document.removeColumnAt(5);
    CreatePolylineList(document, -1, highlight, list);
    // Compared without expansion: after the column goes, the list must hold exactly the five
    // remaining boxes.
    QVERIFY2(difference(list, plainList(document, -1, false)).isEmpty(), "after a column went");
}

void TestBoxPolylineRebuild::polylinesHeldElsewhereAreLeftAlone()
{
    VolvelleDocument document;
    fill(document, calendarBoxes(), 12);
    PolyLineList list;
    CreatePolylineList(document, -1, highlight, list);

    // Someone keeps the first box, as a one-line hit-test list would.
    const PolyLinePtr heldBox = list.lines[0];
    // A snapshot by value, taken before the box moves, to compare against afterwards.
    const PolyLine boxBefore = *heldBox;

    Box moved = document.box(0);
    moved.boxx += 0.05f;
    moved.boxorientation = 1.0f;
    document.setBox(0, moved);
    CreatePolylineList(document, 0, highlight, list);

    QVERIFY2(difference(expanded(list, 12, true), plainList(document, 0, true)).isEmpty(), "rebuilt list");
    // Box 0 now has a new polyline in the list.
    QVERIFY(list.lines[0] != heldBox);
    PolyLineList before;
    before.append(std::make_shared<PolyLine>(boxBefore));
    PolyLineList held;
    held.append(heldBox);
    // Each polyline is wrapped in a one-line list so difference() can compare them bit for bit.
    QVERIFY2(difference(held, before).isEmpty(), "held polyline changed");
}

QTEST_GUILESS_MAIN(TestBoxPolylineRebuild)
#include "test_boxpolylinerebuild.moc"
