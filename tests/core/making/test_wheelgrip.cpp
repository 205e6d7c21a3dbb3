#include "core/document/VolvelleDocument.h"
#include "core/making/CutOutlines.h"
#include "core/making/MadeWheel.h"
#include "core/making/SheetLayout.h"
#include "core/making/WheelGrip.h"
#include "core/render/AssembledWheel.h"
#include "support/BoxFixtures.h"
#include "support/DiscPictures.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDiameterMm = 150;
constexpr int kDotsPerMm = 4;
constexpr int kRows = 24; // 15 degrees a row

// A window along the radius at `angle`, from `from` outwards, `width` wide.
Box radialBox(double angle, double from, double length, double width)
{
    const double c = std::cos(angle), s = std::sin(angle), half = width / 2;
    return makeBox(float(from * c + half * s), float(from * s - half * c), float(length), float(width), float(angle));
}

// Three windows: the first runs out to the rim where row 1 meets it, which
// is where the pointer would go if it did not look. Each is narrower than a
// row's step, and windows at the same distance from the centre lie half a
// step apart, so no other cell ever turns into a window.
std::vector<Box> wheelBoxes()
{
    return {radialBox(0.0, 0.55, 0.43, 0.08), radialBox(2.6, 0.3, 0.2, 0.07),
            radialBox(-5.5 * 2 * kPi / kRows, 0.55, 0.35, 0.08)};
}

// Every row's cells hold text, except rows other than `onlyRow` when it is
// not -1; with `blank` no cell holds any.
void fill(VolvelleDocument &document, const std::vector<Box> &boxes, int rows, int onlyRow = -1, bool blank = false)
{
    DocumentContents contents;
    for (size_t i = 0; i < boxes.size(); ++i)
        contents.headings.append(QStringLiteral("C%1").arg(i));
    contents.boxes = boxes;
    for (Box &box : contents.boxes) {
        box.boxtextfont = QStringLiteral("DejaVu Sans");
        box.boxtextsize = 8.0f;
    }
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (size_t c = 0; c < boxes.size(); ++c)
            row << (blank || (onlyRow >= 0 && r != onlyRow) ? QString() : QStringLiteral("W%1").arg(r + 1));
        contents.rows.push_back(row);
    }
    document.replaceContents(contents, QImage());
}

MakingSettings settingsWith(Grip grip)
{
    MakingSettings settings;
    ParseLength(QStringLiteral("150mm"), settings.diameter);
    settings.grip = grip;
    return settings;
}

// Windows in the text disc picture's pixels (the front disc lies centred on it).
QPainterPath windowArea(VolvelleDocument &document, const QImage &textDisc, double insetPx)
{
    QPainterPath area;
    const QTransform toPixels = QTransform::fromScale(kDotsPerMm, kDotsPerMm)
                                * QTransform::fromTranslate(textDisc.width() / 2.0, textDisc.height() / 2.0);
    for (const QPolygonF &window : WindowOutlines(document, kDiameterMm)) {
        QPainterPath path;
        path.addPolygon(toPixels.map(window));
        area += path;
    }
    if (insetPx > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * insetPx);
        area = area.subtracted(stroker.createStroke(area));
    }
    return area;
}

} // namespace

class TestWheelGrip : public QObject
{
    Q_OBJECT

private slots:
    void assembledWheelShowsEachRowInItsWindows_data();
    void assembledWheelShowsEachRowInItsWindows();
    void pointerKeepsOffAWindowAtTheRim();
    void windowsInsideTheBandNeverMoveThePointer_data();
    void windowsInsideTheBandNeverMoveThePointer();
    void notchesAreCutClearOfWindows();
    void marksLeftOutAreNamedInTheLegend();
    void largestDiscThatFitsThePage_data();
    void largestDiscThatFitsThePage();
};

void TestWheelGrip::assembledWheelShowsEachRowInItsWindows_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << 0;
    QTest::newRow("middle row") << kRows / 2;
    QTest::newRow("last row") << kRows - 1;
}

void TestWheelGrip::assembledWheelShowsEachRowInItsWindows()
{
    QFETCH(int, row);
    const MakingSettings settings = settingsWith(Grip::Ring);
    const int frontPixels = int(kDiameterMm) * kDotsPerMm;
    const int textPixels = int(settings.textDiameterMm()) * kDotsPerMm;

    // The made discs, cut out: every row; only this row; no text at all.
    VolvelleDocument all, only, blank;
    fill(all, wheelBoxes(), kRows);
    fill(only, wheelBoxes(), kRows, row);
    fill(blank, wheelBoxes(), kRows, -1, true);
    const QImage front = MadeWheel(all, settings).png(MadeLayer::Front, frontPixels);
    const QImage allText = MadeWheel(all, settings).png(MadeLayer::Text, textPixels);
    const QImage onlyText = MadeWheel(only, settings).png(MadeLayer::Text, textPixels);
    const QImage marksOnly = MadeWheel(blank, settings).png(MadeLayer::Text, textPixels);
    QCOMPARE(front.size(), QSize(frontPixels, frontPixels));
    QCOMPARE(allText.size(), QSize(textPixels, textPixels));

    // Assembled as a person would: the text disc turned to this row, the front
    // disc laid on it, opaque but for its windows.
    const double turn = AssembledWheel::rowTurn(row, kRows);
    const QImage assembled = TurnedDisc(allText, turn);
    const QImage rowAlone = TurnedDisc(onlyText, turn);
    const QImage marks = TurnedDisc(marksOnly, turn);


    const QPainterPath windows = windowArea(all, allText, 0);
    const QPainterPath inside = windowArea(all, allText, 2.5);   // clear of the cut lines
    const int offset = (textPixels - frontPixels) / 2;

    int seen = 0, otherRows = 0, marksThrough = 0, frontOver = 0, rowInk = 0, rowOutside = 0;
    QPainterPathStroker grow;
    grow.setWidth(6.0);
    const QPainterPath near = windows + grow.createStroke(windows);
    for (int y = 0; y < textPixels; ++y) {
        for (int x = 0; x < textPixels; ++x) {
            const QPointF at(x + 0.5, y + 0.5);
            const bool in = inside.contains(at);
            const bool ownInk = IsInk(rowAlone.pixel(x, y)) && !IsInk(marks.pixel(x, y));
            if (ownInk) {
                ++rowInk;
                if (!near.contains(at))
                    ++rowOutside;
            }
            if (!in)
                continue;
            if (IsInk(assembled.pixel(x, y)))
                ++seen;
            // What shows through a window is this row's text and nothing else.
            if (IsInk(assembled.pixel(x, y)) != IsInk(rowAlone.pixel(x, y)))
                ++otherRows;
            if (IsInk(marks.pixel(x, y)))
                ++marksThrough;
            if (IsInk(front.pixel(x - offset, y - offset)))
                ++frontOver;
        }
    }
    QVERIFY2(seen > 100, qPrintable(QStringLiteral("only %1 ink pixels in the windows").arg(seen)));
    QVERIFY2(rowInk > 100, qPrintable(QString::number(rowInk)));
    // Row k's text lies in its windows (its cells are clipped to them).
    QVERIFY2(rowOutside == 0, qPrintable(QStringLiteral("%1 of %2 pixels of the row's text lie outside the windows")
                                             .arg(rowOutside)
                                             .arg(rowInk)));
    QVERIFY2(otherRows <= seen / 50, qPrintable(QStringLiteral("%1 pixels differ from the row alone").arg(otherRows)));
    QCOMPARE(marksThrough, 0);
    QCOMPARE(frontOver, 0);

    // The row's mark on the ring stands at the pointer once turned, and the
    // marks of the rows beside it do not.
    WheelGrip grip(all, settings);
    QVERIFY(grip.marksShown());
    const QPointF centre(textPixels / 2.0, textPixels / 2.0);
    const auto markAt = [&](double angle) {
        int ink = 0;
        for (double r = kDiameterMm / 2 + 1.2; r <= kDiameterMm / 2 + 2.4; r += 0.2) {
            const QPointF p = centre + QPointF(std::cos(angle), -std::sin(angle)) * r * kDotsPerMm;
            ink += IsInk(marks.pixel(int(p.x()), int(p.y()))) ? 1 : 0;
        }
        return ink;
    };
    const double halfStep = kPi / kRows;
    QVERIFY2(markAt(grip.pointerAngle()) >= 4, "no row mark at the pointer");
    QCOMPARE(markAt(grip.pointerAngle() + halfStep), 0);
    QCOMPARE(markAt(grip.pointerAngle() - halfStep), 0);

    // The pointer is printed on the front disc at its rim.
    const QPointF tip = QPointF(frontPixels / 2.0, frontPixels / 2.0)
                        + QPointF(std::cos(grip.pointerAngle()), -std::sin(grip.pointerAngle())) * (kDiameterMm / 2 - 2.0)
                              * kDotsPerMm;
    QVERIFY(IsInk(front.pixel(int(tip.x()), int(tip.y()))));
}

void TestWheelGrip::pointerKeepsOffAWindowAtTheRim()
{
    VolvelleDocument document;
    fill(document, wheelBoxes(), kRows);
    // Row 1 meets its first window straight to the right, where that window
    // reaches the rim: the pointer moves aside, but not far.
    QVERIFY(std::abs(AlignmentAngle(document)) < 1e-6);
    const WheelGrip grip(document, settingsWith(Grip::Ring));
    QVERIFY(grip.marksShown());
    QVERIFY(std::abs(grip.pointerAngle()) > 0.05);
    QVERIFY(std::abs(grip.pointerAngle()) < 0.6);
    QPainterPath pointer;
    pointer.addPolygon(grip.pointerShape());
    for (const QPolygonF &window : WindowOutlines(document, kDiameterMm)) {
        QPainterPath path;
        path.addPolygon(window);
        QVERIFY(!path.intersects(pointer));
    }
    // Row k's mark is k/rows of a turn on from row 1's.
    QCOMPARE(grip.rowMarkAngle(kRows / 2), grip.pointerAngle() + kPi);
}

void TestWheelGrip::windowsInsideTheBandNeverMoveThePointer_data()
{
    QTest::addColumn<int>("gripIndex");
    QTest::newRow("ring") << int(Grip::Ring);
    QTest::newRow("notches") << int(Grip::Notches);
}

void TestWheelGrip::windowsInsideTheBandNeverMoveThePointer()
{
    QFETCH(int, gripIndex);
    const MakingSettings settings = settingsWith(Grip(gripIndex));
    const WindowBand band = settings.windowBand();
    QVERIFY(band.innerRadius > 0 && band.innerRadius < band.outerRadius && band.outerRadius < 1);
    // Twelve windows all round, each reaching the band's outer edge: the
    // pointer (and a notch) still goes exactly where row 1 meets the first.
    std::vector<Box> boxes;
    const float depth = 0.12f;
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        // A box whose outer corners touch the band's edge: its reference corner
        // on the inside, turned to face outwards.
        const float half = 0.1f;
        const double outer = band.outerRadius - 1e-4;
        const double r = std::sqrt(outer * outer - half * half) - depth;
        const float x = float(r * std::cos(a) + half * std::sin(a));
        const float y = float(r * std::sin(a) - half * std::cos(a));
        boxes.push_back(makeBox(x, y, depth, 2 * half, float(a)));
    }
    VolvelleDocument document;
    fill(document, boxes, 12);
    const WheelGrip grip(document, settings);
    QVERIFY(grip.marksShown());
    QVERIFY(std::abs(grip.pointerAngle() - AlignmentAngle(document)) < 1e-9);
}

void TestWheelGrip::notchesAreCutClearOfWindows()
{
    VolvelleDocument document;
    fill(document, wheelBoxes(), kRows);
    const MakingSettings settings = settingsWith(Grip::Notches);
    QCOMPARE(settings.textDiameterMm(), kDiameterMm); // no ring: both discs the same size
    const WheelGrip grip(document, settings);
    QVERIFY(!grip.notchAngles().isEmpty());
    const QPainterPath rim = grip.frontRim();
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), kDiameterMm / 2, kDiameterMm / 2);
    // The rim is cut in where each notch is, and nowhere a window lies.
    for (double angle : grip.notchAngles()) {
        const QPointF notchFloor(std::cos(angle) * (kDiameterMm / 2 - 3), -std::sin(angle) * (kDiameterMm / 2 - 3));
        QVERIFY(!rim.contains(notchFloor));
        QVERIFY(disc.contains(notchFloor));
    }
    QPainterPath notches = disc.subtracted(rim);
    for (const QPolygonF &window : WindowOutlines(document, kDiameterMm)) {
        QPainterPath path;
        path.addPolygon(window);
        QVERIFY(!path.intersects(notches));
    }
    // The front disc's cut follows the notched rim.
    const QList<QPainterPath> cuts = CutOutlines(document, Disc::Front, grip);
    QCOMPARE(cuts.first(), rim);
}

void TestWheelGrip::marksLeftOutAreNamedInTheLegend()
{
    VolvelleDocument document;
    fill(document, wheelBoxes(), kRows);
    const WheelGrip none(document, settingsWith(Grip::None));
    QVERIFY(!none.marksShown());
    QVERIFY(none.legendNote().contains(QStringLiteral("row marks left out")));

    // Windows reaching the rim all round leave no place for notch marks.
    std::vector<Box> ring;
    for (int i = 0; i < 8; ++i)
        ring.push_back(makeBox(0.99f * float(std::cos(i * kPi / 4)), 0.99f * float(std::sin(i * kPi / 4)), 0.9f, 0.9f,
                               float(i * kPi / 4 + kPi * 0.75)));
    fill(document, ring, 8);
    const WheelGrip crowded(document, settingsWith(Grip::Notches));
    QVERIFY(!crowded.marksShown());
    QVERIFY(crowded.legendNote().startsWith(QStringLiteral("Row marks left out")));
    const QByteArray sheet = MadeWheel(document, settingsWith(Grip::Notches)).svg(MadeLayer::Sheet);
    QVERIFY(sheet.contains("Row marks left out"));
}

void TestWheelGrip::largestDiscThatFitsThePage_data()
{
    QTest::addColumn<int>("layerIndex");
    QTest::addColumn<int>("gripIndex");
    QTest::addColumn<double>("largest");
    // A4 is 210 mm wide; 5 mm a printer cannot reach; a ring adds 16 mm to the text disc.
    QTest::newRow("sheet with a ring") << int(MadeLayer::Sheet) << int(Grip::Ring) << 184.0;
    QTest::newRow("sheet without") << int(MadeLayer::Sheet) << int(Grip::Notches) << 200.0;
    QTest::newRow("front disc alone") << int(MadeLayer::Front) << int(Grip::Ring) << 200.0;
    QTest::newRow("text disc alone") << int(MadeLayer::Text) << int(Grip::Ring) << 184.0;
}

void TestWheelGrip::largestDiscThatFitsThePage()
{
    QFETCH(int, layerIndex);
    QFETCH(int, gripIndex);
    QFETCH(double, largest);
    const MadeLayer layer = MadeLayer(layerIndex);
    MakingSettings settings = settingsWith(Grip(gripIndex));
    QCOMPARE(LargestFittingDiameterMm(settings, layer), largest);
    ParseLength(QStringLiteral("%1mm").arg(largest), settings.diameter);
    QVERIFY(MadeOutputFits(settings, layer, MadeFormat::Pdf));
    ParseLength(QStringLiteral("%1mm").arg(largest + 0.5), settings.diameter);
    QVERIFY(!MadeOutputFits(settings, layer, MadeFormat::Pdf));
    QVERIFY(DoesNotFitMessage(settings, layer).contains(QStringLiteral("the largest that fits is %1mm").arg(largest)));
    // A disc's own SVG has no page to miss; a sheet's SVG does.
    QCOMPARE(MadeOutputFits(settings, layer, MadeFormat::Svg), layer != MadeLayer::Sheet);
    // Every disc laid out at the largest size lies inside the printable area.
    ParseLength(QStringLiteral("%1mm").arg(largest), settings.diameter);
    const DiscSizes discs{settings.frontDiameterMm(), settings.textDiameterMm()};
    for (const MadePage &page : LayOutPages(layer, discs, QSizeF(210, 297), false)) {
        for (const PlacedDisc &disc : page.discs) {
            QVERIFY(disc.centreMm.x() - disc.diameterMm / 2 >= kPrintableMarginMm - 1e-9);
            QVERIFY(disc.centreMm.x() + disc.diameterMm / 2 <= page.sizeMm.width() - kPrintableMarginMm + 1e-9);
            QVERIFY(disc.centreMm.y() - disc.diameterMm / 2 >= kPrintableMarginMm - 1e-9);
        }
    }
}

QTEST_MAIN(TestWheelGrip)
#include "test_wheelgrip.moc"
