#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/making/CommandLine.h"
#include "core/making/CutOutlines.h"
#include "core/making/MadeWheel.h"
#include "core/making/SheetLayout.h"
#include "core/making/WheelGrip.h"
#include "core/render/AssembledWheel.h"
#include "support/BoxFixtures.h"
#include "support/DiscPictures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// A double-sided wheel made through the command line as pictures at a known
// resolution and put together as a person would: each cover over its side of
// the text disc, turned to a row, shows that row's cells in its windows and
// nothing else; and the sheet's pieces go where two-sided printing needs them.

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDiameterMm = 150;
constexpr int kDotsPerMm = 4;
constexpr int kRows = 12; // 30 degrees a row

// A window along the radius at `angle` (as seen from its face), from `from`
// outwards, `width` wide.
Box radialBox(double angle, double from, double length, double width, Face face)
{
    const double c = std::cos(angle), s = std::sin(angle), half = width / 2;
    Box box = makeBox(float(from * c + half * s), float(from * s - half * c), float(length), float(width), float(angle));
    box.face = face;
    box.boxtextfont = QStringLiteral("DejaVu Sans");
    box.boxtextsize = 8.0f;
    return box;
}

// Two windows on each face, each narrower than a row's step, so no other
// row's cell ever turns into one. Front and back windows lie apart seen
// through the disc too, so a side drawn for the wrong face shows nothing.
std::vector<Box> wheelBoxes()
{
    return {radialBox(0.0, 0.55, 0.35, 0.08, Face::Front), radialBox(2.6, 0.3, 0.22, 0.07, Face::Front),
            radialBox(1.2, 0.5, 0.38, 0.08, Face::Back), radialBox(-2.0, 0.28, 0.24, 0.07, Face::Back)};
}

// Every row's cells, a distinct text in each column, or only row `onlyRow`'s
// (none with -2).
DocumentContents wheel(int onlyRow = -1)
{
    DocumentContents contents;
    contents.headings = {QStringLiteral("FA"), QStringLiteral("FB"), QStringLiteral("BA"), QStringLiteral("BB")};
    contents.boxes = wheelBoxes();
    for (int r = 0; r < kRows; ++r) {
        QStringList row;
        for (const QString &heading : contents.headings)
            row << (onlyRow == -1 || onlyRow == r ? QStringLiteral("%1%2").arg(heading).arg(r + 1) : QString());
        contents.rows.push_back(row);
    }
    return contents;
}

class MadeFiles
{
public:
    MadeFiles() { QVERIFY(dir_.isValid()); }

    QString document(const DocumentContents &contents, const QString &name)
    {
        const QString path = dir_.filePath(name + QStringLiteral(".vol"));
        const VolvelleFile::SaveResult saved = VolvelleFile::save(contents, path);
        return saved.status == VolvelleFile::SaveStatus::Saved ? path : QString();
    }

    // One layer of a document as the command line makes it; a null picture,
    // with the reason in `why`, when it is not made.
    QImage layer(const QString &document, const QString &layer, int pixels, QString *why = nullptr)
    {
        const QString out = dir_.filePath(QStringLiteral("%1-%2.png").arg(QFileInfo(document).baseName(), layer));
        QString said;
        QTextStream stream(&said);
        const int status = CommandLine::run({QStringLiteral("--export"), out, QStringLiteral("--layer"), layer,
                                             QStringLiteral("--size"), QString::number(pixels),
                                             QStringLiteral("--diameter"), QStringLiteral("%1mm").arg(kDiameterMm),
                                             QStringLiteral("--grip"), QStringLiteral("ring"), document},
                                            stream, stream);
        if (why)
            *why = QStringLiteral("status %1: %2").arg(status).arg(said);
        return status == 0 ? QImage(out) : QImage();
    }

    QString path(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace

class TestDoubleSidedWheel : public QObject
{
    Q_OBJECT

private slots:
    void eachCoverShowsTheRowOfItsSide_data();
    void eachCoverShowsTheRowOfItsSide();
    void coversShareTheirNotches();
    void twoSidedSheetPutsTheTextDiscsSidesBackToBack_data();
    void twoSidedSheetPutsTheTextDiscsSidesBackToBack();
    void oneSidedSheetHasEveryPieceFaceUp();
    void frontOnlySheetIsLaidOutAsBefore();
    void backLayersOfAFrontOnlyDocumentAreRefused();
    void sheetPdfKeepsItsPagesOnPaperGivenWiderThanTall_data();
    void sheetPdfKeepsItsPagesOnPaperGivenWiderThanTall();
};

void TestDoubleSidedWheel::eachCoverShowsTheRowOfItsSide_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("faceIndex");
    // Not half way round: a turn of half a disc is the same either way.
    for (const int row : {0, 4, kRows - 1}) {
        QTest::addRow("front, row %d", row + 1) << row << int(Face::Front);
        QTest::addRow("back, row %d", row + 1) << row << int(Face::Back);
    }
}

void TestDoubleSidedWheel::eachCoverShowsTheRowOfItsSide()
{
    QFETCH(int, row);
    QFETCH(int, faceIndex);
    const Face face = Face(faceIndex);
    const QString coverLayer = face == Face::Front ? QStringLiteral("front") : QStringLiteral("back");
    const QString textLayer = face == Face::Front ? QStringLiteral("text") : QStringLiteral("text-back");
    const int coverPixels = int(kDiameterMm) * kDotsPerMm;
    const int textPixels = int(kDiameterMm + 2 * MakingSettings::ringWidthMm) * kDotsPerMm;

    // The made discs: every row; only this row; no text at all (the marks).
    MadeFiles files;
    const QString all = files.document(wheel(), QStringLiteral("all"));
    const QString only = files.document(wheel(row), QStringLiteral("only"));
    const QString blank = files.document(wheel(-2), QStringLiteral("blank"));
    QVERIFY(!all.isEmpty() && !only.isEmpty() && !blank.isEmpty());
    QString why;
    const QImage cover = files.layer(all, coverLayer, coverPixels, &why);
    QVERIFY2(!cover.isNull(), qPrintable(why));
    const QImage allText = files.layer(all, textLayer, textPixels);
    const QImage onlyText = files.layer(only, textLayer, textPixels);
    const QImage marksOnly = files.layer(blank, textLayer, textPixels);
    QVERIFY(!allText.isNull() && !onlyText.isNull() && !marksOnly.isNull());
    QCOMPARE(cover.size(), QSize(coverPixels, coverPixels));
    QCOMPARE(allText.size(), QSize(textPixels, textPixels));
    // True size: the pictures carry their resolution.
    QCOMPARE(cover.dotsPerMeterX(), kDotsPerMm * 1000);
    QCOMPARE(allText.dotsPerMeterX(), kDotsPerMm * 1000);

    // Assembled as a person looking at this face would: the text side turned
    // to this row (seen from the back a turn goes the other way), the cover
    // laid on it, opaque but for its windows.
    const double turn = RowTurnSign(face) * AssembledWheel::rowTurn(row, kRows);
    const QImage assembled = TurnedDisc(allText, turn);
    const QImage rowAlone = TurnedDisc(onlyText, turn);
    const QImage marks = TurnedDisc(marksOnly, turn);

    VolvelleDocument document;
    QString message;
    QVERIFY(VolvelleFile::openInto(document, all, &message));
    const QTransform toPixels = QTransform::fromScale(kDotsPerMm, kDotsPerMm)
                                * QTransform::fromTranslate(textPixels / 2.0, textPixels / 2.0);
    const QList<QPolygonF> outlines = WindowOutlines(document, kDiameterMm, face);
    QCOMPARE(outlines.size(), 2);
    const int offset = (textPixels - coverPixels) / 2;
    QPainterPathStroker inset;
    inset.setWidth(5.0); // clear of the cut lines
    for (const QPolygonF &outline : outlines) {
        QPainterPath window;
        window.addPolygon(toPixels.map(outline));
        const QPainterPath inside = window.subtracted(inset.createStroke(window));
        int seen = 0, otherRows = 0, marksThrough = 0, coverOver = 0;
        const QRect bounds = window.boundingRect().toAlignedRect();
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                if (!inside.contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                seen += IsInk(assembled.pixel(x, y)) ? 1 : 0;
                // What shows through a window is this row's text and nothing else.
                otherRows += IsInk(assembled.pixel(x, y)) != IsInk(rowAlone.pixel(x, y)) ? 1 : 0;
                marksThrough += IsInk(marks.pixel(x, y)) ? 1 : 0;
                coverOver += IsInk(cover.pixel(x - offset, y - offset)) ? 1 : 0;
            }
        }
        QVERIFY2(seen > 40, qPrintable(QStringLiteral("only %1 ink pixels in a window").arg(seen)));
        QVERIFY2(otherRows <= seen / 50, qPrintable(QStringLiteral("%1 of %2 pixels differ from the row alone")
                                                        .arg(otherRows)
                                                        .arg(seen)));
        QCOMPARE(marksThrough, 0);
        QCOMPARE(coverOver, 0);
    }

    // The row's mark on the ring stands at this cover's pointer once turned,
    // and the marks of the rows beside it do not.
    MakingSettings settings;
    ParseLength(QStringLiteral("150mm"), settings.diameter);
    settings.grip = Grip::Ring;
    const WheelGrip grip(document, settings);
    QVERIFY(grip.marksShown());
    const QPointF centre(textPixels / 2.0, textPixels / 2.0);
    const auto markAt = [&](double angle) {
        int ink = 0;
        for (double r = kDiameterMm / 2 + 1.2; r <= kDiameterMm / 2 + 2.4; r += 0.2) {
            const QPointF p = centre + QPointF(std::cos(angle), -std::sin(angle)) * r * kDotsPerMm;
            // A 0.2 mm tick turned off the pixel grid is a grey line here.
            ink += qGray(marks.pixel(int(p.x()), int(p.y()))) < 220 ? 1 : 0;
        }
        return ink;
    };
    const double halfStep = kPi / kRows;
    // The label there is this row's number: as wide as its digits.
    const auto labelWidthAt = [&](double angle) {
        const QPointF out(std::cos(angle), -std::sin(angle));
        const QPointF along(-out.y(), out.x());
        double from = 10, to = -10;
        for (double t = -4; t <= 4; t += 0.05) {
            for (double r = kDiameterMm / 2 + 4.2; r <= kDiameterMm / 2 + 6.6; r += 0.1) {
                const QPointF p = centre + (out * r + along * t) * kDotsPerMm;
                if (qGray(marks.pixel(int(p.x()), int(p.y()))) < 160) {
                    from = std::min(from, t);
                    to = std::max(to, t);
                }
            }
        }
        return to - from;
    };
    const double labelWidth = labelWidthAt(grip.pointerAngle(face));
    QVERIFY2((labelWidth > 1.6) == (row + 1 >= 10), qPrintable(QStringLiteral("label %1 mm wide").arg(labelWidth)));
    QVERIFY2(markAt(grip.pointerAngle(face)) >= 4, "no row mark at the pointer");
    QCOMPARE(markAt(grip.pointerAngle(face) + halfStep), 0);
    QCOMPARE(markAt(grip.pointerAngle(face) - halfStep), 0);
    // The pointer is printed on this cover at its rim.
    const QPointF tip = QPointF(coverPixels / 2.0, coverPixels / 2.0)
                        + QPointF(std::cos(grip.pointerAngle(face)), -std::sin(grip.pointerAngle(face)))
                              * (kDiameterMm / 2 - 2.0) * kDotsPerMm;
    QVERIFY(IsInk(cover.pixel(int(tip.x()), int(tip.y()))));
}

void TestDoubleSidedWheel::coversShareTheirNotches()
{
    VolvelleDocument document;
    document.replaceContents(wheel(), QImage());
    MakingSettings settings;
    ParseLength(QStringLiteral("150mm"), settings.diameter);
    settings.grip = Grip::Notches;
    const WheelGrip grip(document, settings);
    QVERIFY(grip.marksShown());
    QVERIFY(!grip.notchAngles().isEmpty());
    // The back cover seen from the front is the front cover: turned over
    // (x to -x), its rim is the same shape, so the notches meet when stacked.
    const QPainterPath front = grip.coverRim(Face::Front);
    const QPainterPath back = QTransform::fromScale(-1, 1).map(grip.coverRim(Face::Back));
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), kDiameterMm / 2, kDiameterMm / 2);
    const QPainterPath notches = disc.subtracted(front);
    QVERIFY(!notches.isEmpty());
    QVERIFY(front.subtracted(back).boundingRect().width() < 0.05);
    QVERIFY(back.subtracted(front).boundingRect().width() < 0.05);
    // Cut clear of every window of both faces, each seen from its own side.
    for (const Face face : {Face::Front, Face::Back}) {
        const QPainterPath ownNotches = disc.subtracted(grip.coverRim(face));
        for (const QPolygonF &window : WindowOutlines(document, kDiameterMm, face)) {
            QPainterPath path;
            path.addPolygon(window);
            QVERIFY(!path.intersects(ownNotches));
        }
    }
    // Each cover's cuts: its notched rim, the pivot and its own two windows.
    QCOMPARE(CutOutlines(document, Disc::Back, grip).size(), 4);
    QCOMPARE(CutOutlines(document, Disc::Back, grip).first(), grip.coverRim(Face::Back));
    QCOMPARE(CutOutlines(document, Disc::TextBack, grip).size(), 2);
}

void TestDoubleSidedWheel::twoSidedSheetPutsTheTextDiscsSidesBackToBack_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<int>("pages");
    // A4: both on one page with the back cover alone after; one a page with
    // a blank page behind the front cover; the covers side by side.
    QTest::newRow("side by side") << 80.0 << 3;
    QTest::newRow("one a page") << 150.0 << 5;
    QTest::newRow("covers together") << 85.0 << 3;
}

void TestDoubleSidedWheel::twoSidedSheetPutsTheTextDiscsSidesBackToBack()
{
    QFETCH(double, diameter);
    QFETCH(int, pages);
    const QSizeF a4(210, 297);
    const DiscSizes discs{diameter, diameter + 2 * MakingSettings::ringWidthMm};
    QVERIFY(DiscsFitPages(MadeLayer::Sheet, discs, a4, false, SheetPlan::TwoSided));
    const std::vector<MadePage> laid = LayOutPages(MadeLayer::Sheet, discs, a4, false, SheetPlan::TwoSided);
    QCOMPARE(int(laid.size()), pages);
    QMap<Disc, int> count;
    for (size_t i = 0; i < laid.size(); ++i) {
        const MadePage &page = laid[i];
        QCOMPARE(page.sizeMm, a4); // portrait: turned over along the long edge
        for (const PlacedDisc &placed : page.discs) {
            ++count[placed.disc];
            QVERIFY(placed.centreMm.x() - placed.diameterMm / 2 >= kPrintableMarginMm);
            QVERIFY(placed.centreMm.x() + placed.diameterMm / 2 <= a4.width() - kPrintableMarginMm);
            QVERIFY(placed.centreMm.y() + placed.diameterMm / 2 <= a4.height() - kDoubleSidedFootMm - kPrintableMarginMm);
        }
        if (!page.backOfPrevious)
            continue;
        // What is printed behind page i - 1: only the text disc's back side,
        // right behind its front side; never anything behind a cover.
        QVERIFY(i > 0 && !laid[i - 1].backOfPrevious);
        for (const PlacedDisc &placed : page.discs) {
            QCOMPARE(placed.disc, Disc::TextBack);
            const QPointF through(a4.width() - placed.centreMm.x(), placed.centreMm.y());
            bool behindText = false;
            for (const PlacedDisc &front : laid[i - 1].discs) {
                if (front.disc == Disc::Text)
                    behindText = QLineF(front.centreMm, through).length() < 1e-9;
            }
            QVERIFY(behindText);
        }
    }
    for (const Disc disc : AllDiscs)
        QCOMPARE(count.value(disc), 1);
    // The first page says how to print it.
    QVERIFY(TwoSidedNote(laid).contains(QStringLiteral("long edge")));
    QVERIFY(TwoSidedNote(laid).contains(QStringLiteral("page 2 is the back of page 1"))
            || TwoSidedNote(laid).contains(QStringLiteral("pages 2 and 4 are the backs of pages 1 and 3")));
}

void TestDoubleSidedWheel::oneSidedSheetHasEveryPieceFaceUp()
{
    const DiscSizes discs{150, 166};
    const std::vector<MadePage> laid = LayOutPages(MadeLayer::Sheet, discs, QSizeF(210, 297), false, SheetPlan::OneSided);
    QList<Disc> seen;
    for (const MadePage &page : laid) {
        QVERIFY(!page.backOfPrevious);
        for (const PlacedDisc &placed : page.discs)
            seen << placed.disc;
    }
    QCOMPARE(seen, QList<Disc>({Disc::Front, Disc::Text, Disc::Back, Disc::TextBack}));
    QVERIFY(TwoSidedNote(laid).isEmpty());
}

void TestDoubleSidedWheel::frontOnlySheetIsLaidOutAsBefore()
{
    // A front-only document's sheet is the same whatever sides were asked for.
    VolvelleDocument document;
    DocumentContents contents = wheel();
    for (Box &box : contents.boxes)
        box.face = Face::Front;
    document.replaceContents(contents, QImage());
    MakingSettings settings;
    ParseLength(QStringLiteral("100mm"), settings.diameter);
    QCOMPARE(MadeWheel(document, settings, false).plan(), SheetPlan::FrontFace);
    QCOMPARE(MadeWheel(document, settings, true).plan(), SheetPlan::FrontFace);
    QCOMPARE(MadeWheel(document, settings, false).svg(MadeLayer::Sheet),
             MadeWheel(document, settings, true).svg(MadeLayer::Sheet));
    const std::vector<MadePage> laid = LayOutPages(MadeLayer::Sheet, {100, 116}, QSizeF(210, 297), false);
    QCOMPARE(int(laid.size()), 1);
    QCOMPARE(laid.front().sizeMm, QSizeF(297, 210)); // landscape, both discs side by side
}

void TestDoubleSidedWheel::backLayersOfAFrontOnlyDocumentAreRefused()
{
    MadeFiles files;
    DocumentContents contents = wheel();
    for (Box &box : contents.boxes)
        box.face = Face::Front;
    const QString document = files.document(contents, QStringLiteral("front-only"));
    for (const QString &layer : {QStringLiteral("back"), QStringLiteral("text-back")}) {
        QString why;
        QVERIFY(files.layer(document, layer, 100, &why).isNull());
        QVERIFY2(why.startsWith(QStringLiteral("status 2: orbiscribe: --layer %1:").arg(layer)), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("has no windows on its back face")), qPrintable(why));
        QVERIFY(!QFile::exists(files.path(QStringLiteral("front-only-%1.png").arg(layer))));
    }
}

void TestDoubleSidedWheel::sheetPdfKeepsItsPagesOnPaperGivenWiderThanTall_data()
{
    QTest::addColumn<bool>("doubleSided");
    QTest::addColumn<int>("widthPoints");
    // A page given as 297 x 210 mm: a front-only sheet lies on it as given;
    // a two-sided sheet is portrait, so its backs line up.
    QTest::newRow("front only") << false << 842;
    QTest::newRow("two-sided") << true << 595;
}

void TestDoubleSidedWheel::sheetPdfKeepsItsPagesOnPaperGivenWiderThanTall()
{
    QFETCH(bool, doubleSided);
    QFETCH(int, widthPoints);
    VolvelleDocument document;
    DocumentContents contents = wheel();
    if (!doubleSided) {
        for (Box &box : contents.boxes)
            box.face = Face::Front;
    }
    document.replaceContents(contents, QImage());
    MakingSettings settings;
    ParseLength(QStringLiteral("80mm"), settings.diameter);
    settings.pageName = QStringLiteral("Custom");
    settings.customPageMm = QSizeF(297, 210);
    const QString pdf = QString::fromLatin1(MadeWheel(document, settings).pdf(MadeLayer::Sheet));
    static const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    int pages = 0;
    for (const QRegularExpressionMatch &match : mediaBox.globalMatch(pdf)) {
        ++pages;
        QCOMPARE(int(std::lround(match.captured(1).toDouble())), widthPoints);
    }
    QCOMPARE(pages, doubleSided ? 3 : 1);
}

QTEST_MAIN(TestDoubleSidedWheel)
#include "test_doublesidedwheel.moc"
