/*
 * Checks what CreatePolylineList builds against expected values within a small tolerance. It
 * covers how many polylines there are, each box's polyline number, and their stroke, fill, lock
 * and corners. It also checks the copies RowCopies makes, which must be the box turned about the
 * origin by whole steps of a turn. Documents come from fill(), which gives each column a different
 * box, or from setBox on a fresh document.
 */
#include "core/document/BoxPolylines.h"
#include "support/BoxFixtures.h"
#include "core/document/VolvelleDocument.h"

#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(Box)

namespace {

const QColor highlight(10, 100, 250);
const QColor midGrey(128, 128, 128);
const QColor lightGrey(192, 192, 192);
const QColor black(0, 0, 0);

// A document of the given size whose box i is shifted so boxes differ.
void fill(VolvelleDocument &document, int columns, int rows)
{
    DocumentContents contents;
    for (int c = 0; c < columns; ++c) {
        contents.headings.append(QString("C%1").arg(c));
        // Box c sits at (-0.8 + 0.1c, 0.05c), is 0.4 by 0.1, and is turned 0.3c radians. For
        // example, box 2 is at (-0.6, 0.1), turned 0.6.
        contents.boxes.push_back(makeBox(-0.8f + 0.1f * float(c), 0.05f * float(c), 0.4f, 0.1f, 0.3f * float(c)));
        // A stale number that CreatePolylineList must overwrite with the box's index.
        contents.boxes.back().boxpolylinenumber = 99;
    }
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(QString("%1/%2").arg(r).arg(c));
        contents.rows.push_back(row);
    }
    document.replaceContents(contents, QImage());
}

bool near(float a, double b)
{
    // The float is widened to double before subtracting. The tolerance of 2e-6 is about seventeen
    // float steps at 1.0.
    return std::fabs(a - b) < 2e-6;
}

} // namespace

class TestBoxPolylines : public QObject
{
    Q_OBJECT

private slots:
    void counts_data();
    void counts();
    void copiesAreLockedTurnedGreyBoxes();
    void fillColours_data();
    void fillColours();
    void boxCorners_data();
    void boxCorners();
};

void TestBoxPolylines::counts_data()
{
    QTest::addColumn<int>("rows");
    // Row copies are never kept in the list, however many rows there are.
    QTest::newRow("3x4") << 4;
    // With 32767 rows, stored copies would number 98298; the list must still hold exactly three
    // polylines.
    QTest::newRow("3x32767") << 32767;
    QTest::newRow("one row") << 1;
    QTest::newRow("no rows") << 0;
}

void TestBoxPolylines::counts()
{
    QFETCH(int, rows);
    const QList<int> numbers{0, 1, 2};
    VolvelleDocument document;
    fill(document, 3, rows);
    // Building the polylines rewrites boxpolylinenumber, yet the document must not become
    // modified.
    const bool wasModified = document.modified();

    const PolyLineList list = CreatePolylineList(document, 0, highlight);
    QCOMPARE(list.nlines, 3);
    QCOMPARE(list.lines.size(), size_t(3));
    for (int i = 0; i < 3; ++i) {
        const int number = document.box(i).boxpolylinenumber;
        QCOMPARE(number, numbers.at(i));
        const PolyLine &line = *list.lines.at(size_t(number));
        QVERIFY(!line.locked);
        QVERIFY(line.hasstroke && line.hasfill);
        QCOMPARE(line.stroke, black);
        QCOMPARE(line.npoints, 5);
        QVERIFY(line.isClosed());
        // The first point is the reference corner, which the box's own turn leaves in place.
        QVERIFY(near(line.xpoints[0], document.box(i).boxx));
    }
    for (int k = 0; k < list.nlines; ++k)
        QCOMPARE(list.lines.at(size_t(k))->locked, !numbers.contains(k));
    QCOMPARE(document.modified(), wasModified);
}

void TestBoxPolylines::copiesAreLockedTurnedGreyBoxes()
{
    VolvelleDocument document;
    fill(document, 3, 4);
    const PolyLineList list = CreatePolylineList(document, -1, highlight);
    QCOMPARE(list.nlines, 3);

    for (int column = 0; column < 3; ++column) {
        const int first = document.box(column).boxpolylinenumber;
        const PolyLine &box = *list.lines.at(size_t(first));
        // Four rows make each step a quarter turn.
        const RowCopies copies(box, 4);
        for (int j = 1; j < 4; ++j) {
            PolyLine copy;
            copies.makeCopy(j, copy);
            QVERIFY(copy.locked);
            QVERIFY(!copy.hasstroke);
            QVERIFY(copy.hasfill);
            QCOMPARE(copy.fill, lightGrey);
            QCOMPARE(copy.npoints, box.npoints);
            // Row j's copy is the turned box, turned j quarter turns about the centre.
            const double angle = j * M_PI / 2;
            for (int p = 0; p < box.npoints; ++p) {
                // The standard rotation about the origin, applied to the box's points after its
                // own turn.
                const double x = box.xpoints[p] * std::cos(angle) - box.ypoints[p] * std::sin(angle);
                const double y = box.xpoints[p] * std::sin(angle) + box.ypoints[p] * std::cos(angle);
                QVERIFY2(near(copy.xpoints[p], x) && near(copy.ypoints[p], y),
                         qPrintable(QString("column %1 row %2 point %3").arg(column).arg(j).arg(p)));
            }
        }
    }
}

void TestBoxPolylines::fillColours_data()
{
    QTest::addColumn<int>("curbox");
    QTest::newRow("first selected") << 0;
    QTest::newRow("last selected") << 2;
    QTest::newRow("none selected") << -1;
}

void TestBoxPolylines::fillColours()
{
    QFETCH(int, curbox);
    VolvelleDocument document;
    fill(document, 3, 2);
    const PolyLineList list = CreatePolylineList(document, curbox, highlight);
    for (int i = 0; i < 3; ++i) {
        const int number = document.box(i).boxpolylinenumber;
        // With curbox -1 no index matches, so every box is mid grey.
        QCOMPARE(list.lines.at(size_t(number))->fill, i == curbox ? highlight : midGrey);
    }
    // Copies take their light grey from RowCopies::fill(), whatever the selection.
    QCOMPARE(RowCopies::fill(), lightGrey);
}

void TestBoxPolylines::boxCorners_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QList<QPointF>>("corners");
    // The corners come in Append order, and the fifth point returns to the first to close the box.
    QTest::newRow("unturned") << makeBox(0.2f, 0.1f, 0.4f, 0.1f, 0.0f)
                              << QList<QPointF>{{0.2, 0.1}, {0.6, 0.1}, {0.6, 0.2}, {0.2, 0.2}, {0.2, 0.1}};
    // Turned a quarter about the reference corner: (x,y), (x,y+dx), (x-dy,y+dx), (x-dy,y).
    QTest::newRow("quarter turn") << makeBox(-0.8f, 0.0f, 0.4f, 0.1f, float(M_PI / 2))
                                  << QList<QPointF>{{-0.8, 0}, {-0.8, 0.4}, {-0.9, 0.4}, {-0.9, 0}, {-0.8, 0}};
}

void TestBoxPolylines::boxCorners()
{
    QFETCH(Box, box);
    QFETCH(QList<QPointF>, corners);
    VolvelleDocument document;
    // On a fresh document, setBox(0, ...) must leave exactly one box.
    document.setBox(0, box);
    const PolyLineList list = CreatePolylineList(document, -1, highlight);
    QCOMPARE(list.nlines, 1);
    const PolyLine &line = *list.lines.at(0);
    QCOMPARE(line.npoints, corners.size());
    // In the quarter turn, dx is 0.4 and dy is 0.1, turned about (-0.8, 0). The far corner (dx,
    // dy) becomes (-dy, dx), which lands at (-0.9, 0.4).
    for (int p = 0; p < line.npoints; ++p) {
        QVERIFY2(near(line.xpoints[p], corners[p].x()) && near(line.ypoints[p], corners[p].y()),
                 qPrintable(QString("point %1: %2, %3").arg(p).arg(line.xpoints[p]).arg(line.ypoints[p])));
    }
}

QTEST_GUILESS_MAIN(TestBoxPolylines)
#include "test_boxpolylines.moc"
