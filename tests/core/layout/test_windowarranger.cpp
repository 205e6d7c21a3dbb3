/*
 * Tests ArrangeWindows on real wheels and small made-up wheels, and the overlap, fit and diameter
 * checks that judge its result. Each arrangement is judged in two ways: by the program's own
 * checks (CheckFit, FindCoveredWindows, AllowedRadii) and by geometry worked out here from Qt
 * transforms. In that geometry each window is a polygon in disc coordinates, with the pivot at the
 * origin and the rim at radius 1. Each row's cell is that polygon turned by a multiple of one
 * row's angle, clockwise on the front and the other way on the back. verifyWorks writes the boxes
 * into the document before checking, so a test that arranges again afterwards has to put the
 * original boxes back first.
 */
#include "core/document/BoxPlacement.h"
#include "core/document/VolvelleDocument.h"
#include "core/layout/DiscBand.h"
#include "core/layout/LayoutCheck.h"
#include "core/layout/WindowArranger.h"
#include "core/layout/WindowOverlaps.h"
#include "core/render/FitCheck.h"
#include "support/BoxFixtures.h"
#include "support/RealWheels.h"

#include <QImage>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QTransform>
#include <QtTest>

// Registers Box and std::vector<Box> so they can be QTest data columns fetched with QFETCH.
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(std::vector<Box>)

namespace {

// Builds a Length by setting only value; its other fields keep their defaults.
Length millimetres(double value)
{
    Length length;
    length.value = value;
    return length;
}

// MakingSettings with only the diameter changed, so that tests differ from each other only in
// size.
MakingSettings at(const Length &diameter)
{
    MakingSettings settings;
    settings.diameter = diameter;
    return settings;
}

// The window's outline worked out here with Qt's own transforms, not the
// program's geometry.
QPolygonF outline(const Box &box)
{
    // Qt applies the last call first, so the rectangle is turned by boxorientation about its own
    // corner at (0, 0), and that corner is then moved to (boxx, boxy).
    const QTransform place = QTransform().translate(box.boxx, box.boxy).rotateRadians(box.boxorientation);
    return place.map(QPolygonF(QRectF(0, 0, box.boxdx, box.boxdy)));
}

// Turns about the origin, which is the pivot, as a row change does when the disc turns.
QPolygonF turned(const QPolygonF &polygon, double radians)
{
    return QTransform().rotateRadians(radians).map(polygon);
}

// What a person holding the made wheel would see go wrong, or empty. Seen
// from the back (sign -1) a row's cell lies the other way round.
QString geometricFault(const std::vector<Box> &boxes, int rows, int sign = 1)
{
    // Angle of one row: 2π / 12 = π/6 for a 12-row wheel, negated when seen from the back.
    const double step = sign * 2 * M_PI / rows;
    const int count = int(boxes.size());
    for (int i = 0; i < count; ++i) {
        const QPolygonF window = outline(boxes[size_t(i)]);
        for (const QPointF &corner : window)
            if (std::hypot(corner.x(), corner.y()) > 1.0)
                return QStringLiteral("window %1 reaches past the rim").arg(i);
        // Compares each pair of neighbouring cells. The last pair wraps round a full turn to row
        // 0, so with one row the window is compared with itself, and callers skip that case.
        for (int j = 0; j < rows; ++j)
            if (turned(window, j * step).intersects(turned(window, (j + 1) * step)))
                return QStringLiteral("window %1: rows %2 and %3 overlap").arg(i).arg(j).arg(j + 1);
        for (int k = i + 1; k < count; ++k) {
            const QPolygonF other = outline(boxes[size_t(k)]);
            if (window.intersects(other))
                return QStringLiteral("windows %1 and %2 intersect").arg(i).arg(k);
            // Compares the other window's cells d rows on with this window's first cell; d = 0 was
            // already covered by the plain intersection test above.
            for (int d = 1; d < rows; ++d)
                if (window.intersects(turned(other, d * step)))
                    return QStringLiteral("cells of windows %1 and %2, %3 rows apart, overlap").arg(i).arg(k).arg(d);
        }
    }
    // An empty string means no fault was found.
    return QString();
}

// The boxes of one face.
std::vector<Box> onFace(const std::vector<Box> &boxes, Face face)
{
    std::vector<Box> result;
    std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(result),
                 [face](const Box &box) { return box.face == face; });
    return result;
}

Box onBack(Box box)
{
    box.face = Face::Back;
    return box;
}

// Sums up each cover as "kind column other rowOffset", joined with "; ", and gives an empty string
// when there are none. Any kind that is neither Windows nor NeighbourRows is shown as "other".
QString coversFound(const std::vector<Box> &boxes, int rows)
{
    QStringList names;
    for (const WindowCover &cover : FindCoveredWindows(boxes, int(boxes.size()), rows)) {
        const char *kind = cover.kind == WindowCover::Kind::Windows         ? "windows"
                           : cover.kind == WindowCover::Kind::NeighbourRows ? "rows"
                                                                           : "other";
        names << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(kind)).arg(cover.column).arg(cover.other).arg(cover.rowOffset);
    }
    return names.join(QStringLiteral("; "));
}

// Copies only the first columns() boxes, so boxes must have at least that many entries.
void setBoxes(VolvelleDocument &document, const std::vector<Box> &boxes)
{
    for (int i = 0; i < document.columns(); ++i)
        document.setBox(i, boxes[size_t(i)]);
}

// The arranged wheel passes every check: the fit check, the overlap check,
// and the geometry worked out here.
void verifyWorks(VolvelleDocument &document, const std::vector<Box> &boxes, const Length &diameter)
{
    // The checks below read the document rather than the list passed in, so the boxes have to be
    // written first.
    setBoxes(document, boxes);
    QCOMPARE(CheckFit(document, diameter).size(), size_t(0));
    QCOMPARE(FindCoveredWindows(document.boxes(), document.columns(), document.rows()).size(), size_t(0));
    // Each face is checked on its own and the back is turned the other way, because windows on
    // different faces never meet.
    QCOMPARE(geometricFault(onFace(document.boxes(), Face::Front), document.rows()), QString());
    QCOMPARE(geometricFault(onFace(document.boxes(), Face::Back), document.rows(), -1), QString());
    // Every window must lie between the inner and outer radii allowed at this diameter.
    const RadiusBand band = AllowedRadii(at(diameter));
    for (const Box &box : boxes) {
        const WindowShape shape = ShapeOf(box);
        QVERIFY(shape.nearest() >= band.inner);
        QVERIFY(shape.farthest() <= band.outer);
    }
}

} // namespace

class WindowArrangerTest : public QObject
{
    Q_OBJECT

private slots:
    // One row for each real wheel and each of the two layouts, passed as integers and rebuilt with
    // RealWheels::all() and SpokeLayout in the test.
    void realWheelsAreArrangedSoEveryCellShows_data()
    {
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("layout");
        const auto wheels = RealWheels::all();
        for (int w = 0; w < int(wheels.size()); ++w)
            for (const SpokeLayout layout : {SpokeLayout::OneSpoke, SpokeLayout::Spread})
                QTest::addRow("%s, %s", wheels[size_t(w)].name,
                              layout == SpokeLayout::OneSpoke ? "one spoke" : "spread")
                    << w << int(layout);
    }

    void realWheelsAreArrangedSoEveryCellShows()
    {
        QFETCH(int, wheel);
        QFETCH(int, layout);
        VolvelleDocument document;
        RealWheels::all()[size_t(wheel)].make(document);
        // Keeps the boxes as they were made so that fonts and text sizes can be compared after
        // arranging, and so the boxes can be restored.
        const std::vector<Box> formats = document.boxes();

        // At the usual 180 mm; a wheel that cannot work there is made at the
        // diameter the arranger names instead.
        WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout(layout), at(millimetres(180)));
        Length diameter = millimetres(180);
        // A wheel that doesn't fit at 180 mm must name a larger diameter, the boxes offered for it
        // must work there, and arranging afresh at that diameter must fit.
        if (!arrangement.fits) {
            QVERIFY2(arrangement.smallestDiameter.has_value(), qPrintable(arrangement.explanation()));
            diameter = *arrangement.smallestDiameter;
            QVERIFY(diameter.millimetres() > 180);
            verifyWorks(document, arrangement.boxesAtSmallestDiameter, diameter);
            // verifyWorks has just written the arranged boxes into the document, so the originals
            // are put back before arranging again from the same starting point.
            setBoxes(document, formats);
            arrangement = ArrangeWindows(document, SpokeLayout(layout), at(diameter));
            QVERIFY2(arrangement.fits, qPrintable(arrangement.explanation()));
        }
        QCOMPARE(int(arrangement.boxes.size()), document.columns());
        for (int i = 0; i < document.columns(); ++i) {
            // Arranging may move and resize windows but must keep each window's font and text
            // size.
            QCOMPARE(arrangement.boxes[size_t(i)].boxtextfont, formats[size_t(i)].boxtextfont);
            QCOMPARE(arrangement.boxes[size_t(i)].boxtextsize, formats[size_t(i)].boxtextsize);
        }
        verifyWorks(document, arrangement.boxes, diameter);
    }

    void spreadWindowsEachTakeASpoke()
    {
        VolvelleDocument document;
        RealWheels::fill(document, {"A", "B", "C", "D"},
                         {{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "10", "11", "12"}}, 8.0f);
        const WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout::Spread, at(millimetres(180)));
        QVERIFY2(arrangement.fits, qPrintable(arrangement.explanation()));
        verifyWorks(document, arrangement.boxes, millimetres(180));
        // Centres on four spokes a quarter turn apart, clockwise from the top.
        for (int i = 0; i < 4; ++i) {
            const BoxPlacement placed = PlacementOf(arrangement.boxes[size_t(i)]);
            // The expected bearings are π/2 minus i quarter turns: top, right, bottom, left.
            // remainder brings the difference into [-π, π], so for i = 3, +π and -π match.
            const double bearing = std::atan2(placed.centreY, placed.centreX);
            QVERIFY2(std::abs(std::remainder(bearing - (M_PI / 2 - i * M_PI / 2), 2 * M_PI)) < 1e-4,
                     qPrintable(QString::number(bearing)));
        }
    }

    void theCalendarNeedsALargerWheelAndSaysSo()
    {
        VolvelleDocument document;
        // 365 rows make each row's cell too narrow at 180 mm for any text size, so only a larger
        // diameter is offered.
        RealWheels::calendar(document);
        const WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout::OneSpoke, at(millimetres(180)));
        QVERIFY(!arrangement.fits);
        QVERIFY(arrangement.boxes.empty());
        // A 365th of a turn is too narrow at 180 mm for a line of any size with its margins.
        QVERIFY(!arrangement.largestTextSize.has_value());
        QVERIFY(arrangement.smallestDiameter.has_value());
        QVERIFY(arrangement.explanation().contains(arrangement.smallestDiameter->text()));

        // One millimetre less than the diameter named does not fit.
        const Length named = *arrangement.smallestDiameter;
        const WindowArrangement smaller
            = ArrangeWindows(document, SpokeLayout::OneSpoke, at(millimetres(named.millimetres() - 1)));
        QVERIFY(!smaller.fits);
    }

    void aSmallWheelIsOfferedASmallerTextSize()
    {
        VolvelleDocument document;
        RealWheels::months(document);
        const Length small = millimetres(110);
        const WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout::OneSpoke, at(small));
        QVERIFY(!arrangement.fits);
        QVERIFY2(arrangement.largestTextSize.has_value(), qPrintable(arrangement.explanation()));
        const float size = *arrangement.largestTextSize;
        // The size offered must be below 12, and every box offered must carry it.
        QVERIFY(size < 12.0f);
        for (const Box &box : arrangement.boxesAtTextSize)
            QCOMPARE(box.boxtextsize, size);
        verifyWorks(document, arrangement.boxesAtTextSize, small);

        // The next size up does not fit, measured for real.
        const auto &sizes = CandidateTextSizes();
        // upper_bound needs CandidateTextSizes to be ascending and gives the first size strictly
        // larger than the one offered.
        const auto next = std::upper_bound(sizes.begin(), sizes.end(), size);
        QVERIFY(next != sizes.end());
        std::vector<Box> larger = document.boxes();
        for (Box &box : larger)
            box.boxtextsize = *next;
        setBoxes(document, larger);
        // Every box is set to the next size up and arranged for real, which shows that the size
        // offered was the largest candidate that works.
        QVERIFY(!ArrangeWindows(document, SpokeLayout::OneSpoke, at(small)).fits);
    }

    void aPictureColumnKeepsItsPicturesProportions()
    {
        QTemporaryDir folder;
        // The picture is 300 by 100 pixels, so the placed window's width over height should be 3.
        QImage picture(300, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = folder.filePath(QStringLiteral("wide.png"));
        QVERIFY(picture.save(path));
        VolvelleDocument document;
        RealWheels::months(document);
        Box pictureBox = document.box(2);
        pictureBox.boxpictureflag = true;
        document.setBox(2, pictureBox);
        for (int row = 0; row < document.rows(); ++row)
            document.setCell(row, 2, path);
        const WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout::OneSpoke, at(millimetres(180)));
        QVERIFY2(arrangement.fits, qPrintable(arrangement.explanation()));
        const Box &placed = arrangement.boxes[2];
        QVERIFY(placed.boxpictureflag);
        QVERIFY(qAbs(placed.boxdx / placed.boxdy - 3.0f) < 0.1f);
        verifyWorks(document, arrangement.boxes, millimetres(180));
    }

    // Each expected string lists covers as kind, column, other column and row offset. "rows 0 0 1"
    // means window 0's neighbouring rows cover each other.
    void theOverlapCheckNamesWhatCoversWhat_data()
    {
        QTest::addColumn<Box>("first");
        QTest::addColumn<Box>("second");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("found"); // kind, columns and offset of each cover
        QTest::newRow("two windows on each other") << makeBox(0.3f, 0, 0.3f, 0.1f) << makeBox(0.5f, 0.05f, 0.3f, 0.1f)
                                                   << 12 << QStringLiteral("windows 0 1 0");
        QTest::newRow("a wide window on a calendar")
            << makeBox(-0.1f, 0.5f, 0.2f, 0.1f) << makeBox(-0.05f, 0.8f, 0.1f, 0.1f) << 365
            << QStringLiteral("rows 0 0 1; rows 1 1 1");
        // Spokes a quarter turn apart on a 12-row wheel: row j's cell of one
        // lies where row j + 3's of the other does.
        QTest::newRow("same ring, rows apart")
            << makeBox(0.5f, -0.05f, 0.3f, 0.1f) << makeBox(0.05f, 0.5f, 0.3f, 0.1f, float(M_PI / 2)) << 12
            << QStringLiteral("other 0 1 3");
        QTest::newRow("apart in radius") << makeBox(0.2f, -0.05f, 0.2f, 0.1f) << makeBox(0.5f, -0.05f, 0.2f, 0.1f)
                                         << 12 << QString();
        // Windows that only touch along an edge are not counted as covering.
        QTest::newRow("edges touching") << makeBox(0.2f, 0, 0.2f, 0.1f) << makeBox(0.4f, 0, 0.2f, 0.1f) << 1
                                        << QString();
        QTest::newRow("windows shrunk to points") << makeBox(0.3f, 0, 0, 0) << makeBox(0.5f, 0.2f, 0, 0) << 12
                                                  << QString();
        QTest::newRow("one row has no neighbours") << makeBox(-0.5f, -0.5f, 1.0f, 1.0f) << makeBox(0.6f, 0.6f, 0.1f, 0.1f)
                                                   << 1 << QString();
    }

    // Checks the same windows on the front, on the back, and split across the two faces.
    void theOverlapCheckNamesWhatCoversWhat()
    {
        QFETCH(Box, first);
        QFETCH(Box, second);
        QFETCH(int, rows);
        QFETCH(QString, found);
        QCOMPARE(coversFound({first, second}, rows), found);
        // The geometry worked out here agrees (one row has no copies to compare).
        if (rows > 1)
            QCOMPARE(geometricFault({first, second}, rows).isEmpty(), found.isEmpty());

        // On the back face the same windows cover each other the same way,
        // their cells following one another clockwise as seen from there.
        QCOMPARE(coversFound({onBack(first), onBack(second)}, rows), found);
        if (rows > 1)
            QCOMPARE(geometricFault({first, second}, rows, -1).isEmpty(), found.isEmpty());
        // Windows on different faces show different sides of the disc.
        for (const auto &pair : {std::make_pair(onBack(first), second), std::make_pair(first, onBack(second))}) {
            QStringList selfCovers;
            for (const QString &cover : found.split(QStringLiteral("; "), Qt::SkipEmptyParts))
                if (cover.startsWith(QLatin1String("rows")))
                    selfCovers << cover;
            QCOMPARE(coversFound({pair.first, pair.second}, rows), selfCovers.join(QStringLiteral("; ")));
        }
    }

    // Columns are headed "A" and "B" in the test, so messages name windows by heading in curly
    // quotes. The wording says whether the cover is on the front, on the back or on a text disc.
    void coverMessagesSayWhichFace_data()
    {
        QTest::addColumn<std::vector<Box>>("boxes");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        const Box a = makeBox(0.3f, 0, 0.3f, 0.1f);
        const Box b = makeBox(0.5f, 0.05f, 0.3f, 0.1f);
        const Box wide = makeBox(-0.1f, 0.5f, 0.2f, 0.1f);
        // far is a tiny window away from the others, so the only cover found is wide's own
        // neighbouring rows.
        const Box far = makeBox(-0.9f, -0.9f, 0.01f, 0.01f);
        const Box spoke = makeBox(0.05f, 0.5f, 0.3f, 0.1f, float(M_PI / 2));
        const Box ring = makeBox(0.5f, -0.05f, 0.3f, 0.1f);
        // Front-only documents keep their words.
        QTest::newRow("front windows")
            << std::vector<Box>{a, b} << 12 << "Windows \u201CA\u201D and \u201CB\u201D overlap on the front disc.";
        QTest::newRow("front rows") << std::vector<Box>{wide, far} << 365
                                    << "Window \u201CA\u201D: neighbouring rows cover each other on the text disc.";
        QTest::newRow("front rows apart")
            << std::vector<Box>{ring, spoke} << 12
            << "Windows \u201CA\u201D and \u201CB\u201D: their cells 3 rows apart cover each other on the text disc.";
        QTest::newRow("back windows") << std::vector<Box>{onBack(a), onBack(b)} << 12
                                      << "Windows \u201CA\u201D and \u201CB\u201D overlap on the back disc.";
        QTest::newRow("back rows")
            << std::vector<Box>{onBack(wide), far} << 365
            << "Window \u201CA\u201D: neighbouring rows cover each other on the back of the text disc.";
        // When one window is on the back the document has two faces, so the front window's message
        // says "front of the text disc".
        QTest::newRow("front rows, double-sided")
            << std::vector<Box>{wide, onBack(far)} << 365
            << "Window \u201CA\u201D: neighbouring rows cover each other on the front of the text disc.";
        QTest::newRow("back rows apart") << std::vector<Box>{onBack(ring), onBack(spoke)} << 12
                                         << "Windows \u201CA\u201D and \u201CB\u201D: their cells 3 rows apart "
                                            "cover each other on the back of the text disc.";
    }

    void coverMessagesSayWhichFace()
    {
        QFETCH(std::vector<Box>, boxes);
        QFETCH(int, rows);
        QFETCH(QString, message);
        VolvelleDocument document;
        DocumentContents contents;
        contents.headings = {QStringLiteral("A"), QStringLiteral("B")};
        // rows empty rows fix the document's row count; their cells don't matter to the overlap
        // check.
        contents.rows.assign(size_t(rows), QStringList());
        contents.boxes = boxes;
        document.replaceContents(contents, QImage());
        const auto covers = FindCoveredWindows(document.boxes(), document.columns(), document.rows());
        QVERIFY(!covers.empty());
        // Only the first cover found is described, and every row has at least one.
        QCOMPARE(DescribeCover(covers.front(), document), message);
    }

    // Each face's windows are laid out from the pivot outwards on their own:
    // twins on the two faces land on the same places of their covers.
    void eachFaceIsArrangedOnItsOwn_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("one spoke") << int(SpokeLayout::OneSpoke);
        QTest::newRow("spread") << int(SpokeLayout::Spread);
    }

    // Each column of the months wheel gets a back twin with " (back)" added to its heading, a copy
    // of its cells and its box moved to the back.
    void eachFaceIsArrangedOnItsOwn()
    {
        QFETCH(int, layout);
        VolvelleDocument document;
        RealWheels::months(document);
        const int twins = document.columns();
        DocumentContents contents = document.contents();
        for (int c = 0; c < twins; ++c) {
            contents.headings << contents.headings[c] + QStringLiteral(" (back)");
            for (QStringList &row : contents.rows)
                row << row.value(c);
            contents.boxes.push_back(onBack(contents.boxes[size_t(c)]));
        }
        document.replaceContents(contents, QImage());

        const WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout(layout), at(millimetres(180)));
        QVERIFY2(arrangement.fits, qPrintable(arrangement.explanation()));
        QCOMPARE(int(arrangement.boxes.size()), 2 * twins);
        for (int c = 0; c < twins; ++c) {
            const Box &front = arrangement.boxes[size_t(c)];
            const Box &back = arrangement.boxes[size_t(c + twins)];
            QVERIFY(front.face == Face::Front);
            QVERIFY(back.face == Face::Back);
            Box asFront = back;
            asFront.face = Face::Front;
            // Apart from the face, each back twin must be saved exactly like its front window.
            QVERIFY2(asFront.sameSavedFields(front), qPrintable(QString::number(c)));
        }
        verifyWorks(document, arrangement.boxes, millimetres(180));
    }

    void boxesAreNeverPlacedUntilMoved_data()
    {
        QTest::addColumn<std::vector<Box>>("boxes");
        QTest::addColumn<bool>("neverPlaced");
        Box start = Box::newBox();
        Box step = start;
        // The offset is added in double and rounded to float once.
        step.boxx = float(double(start.boxx) + 0.1);
        step.boxy = float(double(start.boxy) + 0.1);
        Box moved = step;
        moved.boxx += 0.05f;
        Box sized = start;
        sized.boxdx = 0.3f;
        QTest::newRow("new") << std::vector<Box>{start} << true;
        // A copy offset by 0.1 in x and y, or lying exactly on another, still counts as never
        // placed; moving one further or changing a size does not.
        QTest::newRow("stacked as imported") << std::vector<Box>{start, step} << true;
        QTest::newRow("on top of one another") << std::vector<Box>{start, start} << true;
        QTest::newRow("one moved") << std::vector<Box>{start, moved} << false;
        QTest::newRow("first sized") << std::vector<Box>{sized} << false;
    }

    void boxesAreNeverPlacedUntilMoved()
    {
        QFETCH(std::vector<Box>, boxes);
        QFETCH(bool, neverPlaced);
        QCOMPARE(WindowsNeverPlaced(boxes, int(boxes.size())), neverPlaced);
    }

    void theLayoutAsItIsWorksFromTheDiameterNamed()
    {
        VolvelleDocument document;
        RealWheels::months(document);
        const WindowArrangement arrangement = ArrangeWindows(document, SpokeLayout::OneSpoke, at(millimetres(180)));
        QVERIFY(arrangement.fits);
        setBoxes(document, arrangement.boxes);
        const std::vector<WindowCover> covers;
        // With no covers, the smallest working diameter must exist and be at most the 180 mm that
        // was arranged for.
        const WorkingDiameter working = SmallestWorkingDiameter(document, at(millimetres(180)), covers);
        QVERIFY2(working.smallest.has_value(), qPrintable(working.whyNone));
        const double smallest = working.smallest->millimetres();
        QVERIFY(smallest <= 180.0);
        // Checked against the fit check alone, a millimetre below.
        QVERIFY(!CheckFit(document, millimetres(smallest - 1)).empty()
                || ShapeOf(document.box(0)).nearest() < AllowedRadii(at(millimetres(smallest - 1))).inner
                || ShapeOf(document.box(2)).farthest() > AllowedRadii(at(millimetres(smallest - 1))).outer);
        QVERIFY(CheckFit(document, *working.smallest).empty());

        // Windows on each other work at no size.
        Box onFirst = document.box(0);
        // Putting window 1 exactly on window 0 creates covers that no diameter can undo, so no
        // smallest diameter is given and the reason names the "Month" column.
        document.setBox(1, onFirst);
        const auto covered = FindCoveredWindows(document.boxes(), document.columns(), document.rows());
        QVERIFY(!covered.empty());
        const WorkingDiameter none = SmallestWorkingDiameter(document, at(millimetres(180)), covered);
        QVERIFY(!none.smallest);
        QVERIFY(none.whyNone.contains(QStringLiteral("\u201CMonth\u201D")));
    }
};

// QTEST_MAIN creates the application object that this test binary's Qt modules need.
QTEST_MAIN(WindowArrangerTest)
#include "test_windowarranger.moc"
