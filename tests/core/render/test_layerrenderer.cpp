/*
 * Checks `LayerRenderer`, which draws a document as square images. The front page shows the disc
 * outline, grey box fills, the selected box in the highlight colour, optional light-grey copies
 * for other rows, and a stretched backdrop. The text page shows each row's cell text or picture,
 * turned with its row. Each test builds a document with `fill`, renders it at some pixel size, and
 * probes pixels by mapping model coordinates (-1 to 1 across the disc, y up) through `toPixel`.
 * Further cases cover resolving picture names relative to the document's folder with a kept
 * placeholder, font and size fallback, wrapping and clipping inside a cell, and boxes with zero,
 * negative, NaN or huge values.
 */
#include "core/document/VolvelleDocument.h"
#include "support/BoxFixtures.h"
#include "core/render/LayerRenderer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <cmath>
#include <limits>

// Lets `Box` be a `QTest` data column read back with `QFETCH`.
Q_DECLARE_METATYPE(Box)

namespace {

// A document whose every row shows the same text in each column.
void fill(VolvelleDocument &document, const std::vector<Box> &boxes, int rows,
          const QStringList &texts = {})
{
    // Headings are "C0", "C1" and so on, one per box. Each row holds `texts[i]` in column i, or an
    // empty string once `texts` runs out, so every row is identical.
    DocumentContents contents;
    for (size_t i = 0; i < boxes.size(); ++i)
        contents.headings.append(QStringLiteral("C%1").arg(i));
    contents.boxes = boxes;
    for (int j = 0; j < rows; ++j) {
        QStringList row;
        for (size_t i = 0; i < boxes.size(); ++i)
            row.append(i < size_t(texts.size()) ? texts.at(int(i)) : QString());
        contents.rows.push_back(row);
    }
    document.replaceContents(contents, QImage());
}

// Where a model point lands on a layer of the given size.
QPoint toPixel(double x, double y, int size)
{
    // Model x and y run from -1 to 1 over the disc, with y flipped because image rows grow
    // downward; the results are truncated to int. Example: size 400 and point (0.6, 0) give (200 +
    // 120, 200 - 0) = (320, 200).
    return QPoint(int(size / 2.0 + x * size / 2.0), int(size / 2.0 - y * size / 2.0));
}

QColor at(const QImage &image, const QPoint &point)
{
    return image.pixelColor(point);
}

bool closeTo(const QColor &actual, const QColor &expected, int tolerance = 10)
{
    // Only the red, green and blue channels are compared, each within the tolerance; alpha is
    // ignored, which absorbs smoothing at scaled edges.
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

bool isDark(const QImage &image, int x, int y)
{
    // A pixel counts as dark when its gray level is below the midpoint of 0 to 255.
    return qGray(image.pixel(x, y)) < 128;
}

// First and last rows of the area holding a dark pixel; (-1, -1) for none.
QPair<int, int> darkRows(const QImage &image, const QRect &area)
{
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isDark(image, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                // One dark pixel decides the row, so the rest of the row is skipped.
                break;
            }
    return {first, last};
}

bool anyDark(const QImage &image, const QRect &area)
{
    return darkRows(image, area).first >= 0;
}

QImage solidPicture(const QColor &colour, int width = 8, int height = 8)
{
    // `Format_RGB32` has no alpha, so the picture is fully opaque.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

bool isPlaceholder(const QImage &picture)
{
    // The expected placeholder is 32 x 32 with dark corners at the left, top and bottom, a light
    // last pixel, a light interior just inside the frame, and dark marks in the middle band where
    // its "?" is drawn.
    return picture.size() == QSize(32, 32) && isDark(picture, 0, 0) && isDark(picture, 30, 30)
           && isDark(picture, 0, 30) && !isDark(picture, 31, 31) && !isDark(picture, 2, 2)
           && anyDark(picture, QRect(9, 3, 14, 22));
}

// `midGrey` is the box fill and `lightGrey` the fill of row copies on the front page.
const QColor midGrey(128, 128, 128);
const QColor lightGrey(192, 192, 192);
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor green(0, 255, 0);
const QColor yellow(255, 255, 0);

} // namespace

// Each slot ending in `_data` supplies the rows for the slot of the same name.
class TestLayerRenderer : public QObject
{
    Q_OBJECT

private slots:
    void frontPageFillsTheSelectedBox_data();
    void frontPageFillsTheSelectedBox();
    void frontPageShowsRowCopiesOnlyWhenAsked();
    void frontPageStretchesTheBackdrop();
    void emptyDocumentsDrawOutlineAndPivotOnly();
    void oddSizesKeepTheDiscInsideThePicture();
    void textCellsFollowTheirRowsAndTurns_data();
    void textCellsFollowTheirRowsAndTurns();
    void textSizeIsPointsTimesScale();
    void cellFontsFallBackToTheDefault_data();
    void cellFontsFallBackToTheDefault();
    void textWrapsAndIsCutAtTheCell_data();
    void textWrapsAndIsCutAtTheCell();
    void namedPicturesResolveBesideTheDocument_data();
    void namedPicturesResolveBesideTheDocument();
    void missingPictureShowsThePlaceholderStretched();
    void degenerateBoxesDoNotStopTheRender_data();
    void degenerateBoxesDoNotStopTheRender();
};

void TestLayerRenderer::frontPageFillsTheSelectedBox_data()
{
    QTest::addColumn<int>("curbox");
    // -1 selects no box, so every box keeps the plain grey fill.
    QTest::newRow("none") << -1;
    QTest::newRow("first") << 0;
    QTest::newRow("second") << 1;
    QTest::newRow("third") << 2;
}

void TestLayerRenderer::frontPageFillsTheSelectedBox()
{
    QFETCH(int, curbox);
    VolvelleDocument document;
    const std::vector<Box> boxes{makeBox(-0.8f, 0.3f, 0.3f, 0.2f), makeBox(0.2f, 0.3f, 0.3f, 0.2f),
                                 makeBox(-0.3f, -0.6f, 0.3f, 0.2f)};
    fill(document, boxes, 4);
    LayerRenderer renderer(document);
    // Until `setHighlight` is called, the highlight colour is the application palette's highlight
    // colour.
    QCOMPARE(renderer.highlight(), QGuiApplication::palette().color(QPalette::Highlight));
    const QColor highlight(200, 30, 40);
    renderer.setHighlight(highlight);

    const int size = 400;
    // `false` asks for no row copies; `curbox` is the index of the box to highlight.
    const QImage page = renderer.CreateFrontPage(size, false, curbox);
    QCOMPARE(page.size(), QSize(size, size));
    // After a render, `nlines` matches the number of boxes, 3, not the number of rows.
    QCOMPARE(renderer.currentList().nlines, 3);
    for (int i = 0; i < 3; ++i) {
        const Box &box = boxes[size_t(i)];
        // Example: box 0 spans x from -0.8 to -0.5 and y from 0.3 to 0.5, so its centre (-0.65,
        // 0.4) lands at pixel (70, 120) on a 400 page.
        const QPoint centre = toPixel(box.boxx + box.boxdx / 2, box.boxy + box.boxdy / 2, size);
        QCOMPARE(at(page, centre), i == curbox ? highlight : midGrey);
        // Each box keeps its black outline (within a pixel of the exact edge).
        const QPoint edge = toPixel(box.boxx, box.boxy + box.boxdy / 2, size);
        // A 3 x 1 strip around the left edge allows for the one-pixel rounding of `toPixel`.
        QVERIFY(anyDark(page, QRect(edge - QPoint(1, 0), QSize(3, 1))));
    }
}

void TestLayerRenderer::frontPageShowsRowCopiesOnlyWhenAsked()
{
    VolvelleDocument document;
    // The box spans x from 0.4 to 0.8 across the x axis, so its centre is (0.6, 0).
    fill(document, {makeBox(0.4f, -0.05f, 0.4f, 0.1f)}, 4);
    LayerRenderer renderer(document);
    const int size = 400;
    // With 4 rows, the copies are the box centre turned by one, two and three quarter turns: (0,
    // 0.6), (-0.6, 0) and (0, -0.6).
    const QList<QPointF> copyCentres{{0.0, 0.6}, {-0.6, 0.0}, {0.0, -0.6}};

    const QImage withCopies = renderer.CreateFrontPage(size, true, -1);
    QCOMPARE(renderer.currentList().nlines, 1); // copies are drawn, never kept
    QCOMPARE(at(withCopies, toPixel(0.6, 0.0, size)), midGrey);
    for (const QPointF &centre : copyCentres)
        QCOMPARE(at(withCopies, toPixel(centre.x(), centre.y(), size)), lightGrey);

    const QImage alone = renderer.CreateFrontPage(size, false, -1);
    QCOMPARE(renderer.currentList().nlines, 1);
    QCOMPARE(at(alone, toPixel(0.6, 0.0, size)), midGrey);
    for (const QPointF &centre : copyCentres)
        QCOMPARE(at(alone, toPixel(centre.x(), centre.y(), size)), QColor(Qt::white));
}

void TestLayerRenderer::frontPageStretchesTheBackdrop()
{
    // 640 x 480, left half blue and right half green: stretched, the halves
    // meet in the middle of the square whatever the aspect ratio.
    QImage backdrop(640, 480, QImage::Format_RGB32);
    backdrop.fill(blue);
    // The temporary `QPainter` ends at the end of the statement, so the green half is finished
    // before the image is used.
    QPainter(&backdrop).fillRect(320, 0, 320, 480, green);

    VolvelleDocument document;
    fill(document, {makeBox(-0.2f, 0.5f, 0.4f, 0.1f)}, 1);
    document.setBackdrop(backdrop, QStringLiteral("/pictures/backdrop.bmp"));
    LayerRenderer renderer(document);
    const int size = 300;
    const QImage page = renderer.CreateFrontPage(size, false, -1);

    // A corner outside the disc still shows the backdrop, so the backdrop fills the whole square,
    // not just the disc.
    QCOMPARE(at(page, QPoint(10, 10)), blue);
    // At 300 pixels the halves meet at x = 150: 640 is squeezed to 300 and 480 is stretched to
    // 300, so x 140 is blue and x 160 is green.
    QCOMPARE(at(page, QPoint(140, 290)), blue);
    QCOMPARE(at(page, QPoint(160, 290)), green);
    QCOMPARE(at(page, QPoint(290, 10)), green);
    // Outline and boxes are drawn over the backdrop.
    QCOMPARE(at(page, QPoint(0, 150)), QColor(Qt::black));
    // The box spans y from 0.5 to 0.6, so (0, 0.55) lies inside it.
    QCOMPARE(at(page, toPixel(0.0, 0.55, size)), midGrey);
}

void TestLayerRenderer::emptyDocumentsDrawOutlineAndPivotOnly()
{
    const int size = 400;
    const int r = size / 2;
    VolvelleDocument noColumns;
    // Three rows but no columns, and below, two boxes but no rows: both must give the empty disc.
    fill(noColumns, {}, 3);
    VolvelleDocument noRows;
    fill(noRows, {makeBox(-0.2f, -0.05f, 0.4f, 0.1f), makeBox(0.3f, 0.3f, 0.4f, 0.1f)}, 0);
    LayerRenderer noColumnsRenderer(noColumns);
    LayerRenderer noRowsRenderer(noRows);

    const QImage front = noColumnsRenderer.CreateFrontPage(size, true, -1);
    const QImage text = noColumnsRenderer.CreateTextPage(size, 1.0f, -1);
    const QImage textNoRows = noRowsRenderer.CreateTextPage(size, 1.0f, -1);
    // Both ways of having no cells give the very same text page.
    QCOMPARE(textNoRows, text);

    for (const QImage &page : {front, text}) {
        QCOMPARE(at(page, QPoint(0, r)), QColor(Qt::black));
        // The pivot mark reaches 2 pixels left of the centre, while the centre pixel itself stays
        // white.
        QCOMPARE(at(page, QPoint(r - 2, r)), QColor(Qt::black)); // pivot mark
        QCOMPARE(at(page, QPoint(r, r)), QColor(Qt::white));
        // Nothing else inside the disc.
        int others = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Only pixels more than 3 from the centre and more than 3 inside the outline are
                // counted, which leaves out the pivot mark and the outline.
                const int distance = int(std::hypot(x - r, y - r));
                if (distance > 3 && distance < r - 3 && page.pixel(x, y) != qRgb(255, 255, 255))
                    ++others;
            }
        QCOMPARE(others, 0);
    }
}

void TestLayerRenderer::oddSizesKeepTheDiscInsideThePicture()
{
    VolvelleDocument document;
    fill(document, {}, 1);
    LayerRenderer renderer(document);

    // The text layer's disc is 2 x (size / 2) pixels across: 500 in 501.
    const QImage text = renderer.CreateTextPage(501, 1.0f, -1);
    QCOMPARE(text.size(), QSize(501, 501));
    QVERIFY(isDark(text, 0, 250));
    QVERIFY(isDark(text, 499, 250));
    for (int y = 0; y < 501; ++y)
        QVERIFY2(!isDark(text, 500, y), qPrintable(QStringLiteral("row %1").arg(y)));

    // The front layer's disc touches all four sides.
    const QImage front = renderer.CreateFrontPage(501, false, -1);
    // The front disc instead spans columns and rows 0 to 500, touching every edge.
    QVERIFY(isDark(front, 0, 250));
    QVERIFY(isDark(front, 500, 250));
    QVERIFY(isDark(front, 250, 0));
    QVERIFY(isDark(front, 250, 500));

    // Sizes below one pixel give no picture rather than a failure.
    QVERIFY(renderer.CreateTextPage(0, 1.0f, -1).isNull());
    QVERIFY(renderer.CreateFrontPage(-5, true, -1).isNull());
}

void TestLayerRenderer::textCellsFollowTheirRowsAndTurns_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<Box>("box");
    // Row k of the data is drawn turned by `quarterTurns[k]` quarter turns about the centre.
    QTest::addColumn<QList<int>>("quarterTurns"); // of each row's cell, in row order

    // With 4 rows, each row's cell turns one more quarter than the row before.
    QTest::newRow("four rows on the x axis") << 4 << makeBox(0.4f, -0.05f, 0.4f, 0.1f)
                                             << QList<int>{0, 1, 2, 3};
    // Turned a quarter about its corner, the one box lies where the row 1
    // copy above lies, the same way round.
    QTest::newRow("one turned box") << 1 << makeBox(0.05f, 0.4f, 0.4f, 0.1f, float(M_PI / 2))
                                    << QList<int>{1};
}

void TestLayerRenderer::textCellsFollowTheirRowsAndTurns()
{
    QFETCH(int, rows);
    QFETCH(Box, box);
    QFETCH(QList<int>, quarterTurns);

    // A picture with four coloured quarters shows where each corner of the
    // cell went: red top left, blue top right, green and yellow below.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The picture name is relative, so it is found in this folder only once the document has a
    // file there.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("icons")));
    // A 40 x 20 picture split into four 20 x 10 quarters, each a distinct colour.
    QImage quarters(40, 20, QImage::Format_RGB32);
    {
        QPainter painter(&quarters);
        painter.fillRect(0, 0, 20, 10, red);
        painter.fillRect(20, 0, 20, 10, blue);
        painter.fillRect(0, 10, 20, 10, green);
        painter.fillRect(20, 10, 20, 10, yellow);
    }
    QVERIFY(quarters.save(folder.filePath(QStringLiteral("icons/quarters.png"))));

    box.boxpictureflag = true;
    VolvelleDocument document;
    fill(document, {box}, rows, {QStringLiteral("icons/quarters.png")});
    // Setting the file gives the document a folder, against which "icons/quarters.png" is
    // resolved.
    document.setTheFile(folder.filePath(QStringLiteral("wheel.vol")));
    LayerRenderer renderer(document);
    const int size = 800;
    const QImage page = renderer.CreateTextPage(size, 1.0f, -1);

    // Quarter centres of the unturned cell over the box at (0.4, -0.05).
    const QList<QPair<QPointF, QColor>> unturned{{{0.5, 0.025}, red},
                                                 {{0.7, 0.025}, blue},
                                                 {{0.5, -0.025}, green},
                                                 {{0.7, -0.025}, yellow}};
    for (int turns : quarterTurns) {
        for (const auto &[point, colour] : unturned) {
            // Counterclockwise turn in model coordinates (y up). Example: one quarter turn takes
            // red at (0.5, 0.025) to (-0.025, 0.5).
            const double angle = turns * M_PI / 2;
            const double x = point.x() * std::cos(angle) - point.y() * std::sin(angle);
            const double y = point.x() * std::sin(angle) + point.y() * std::cos(angle);
            const QColor seen = at(page, toPixel(x, y, size));
            // `closeTo` allows for smoothing where the picture is scaled into the cell.
            QVERIFY2(closeTo(seen, colour),
                     qPrintable(QStringLiteral("%1 quarter turns at (%2, %3): %4 instead of %5")
                                    .arg(turns)
                                    .arg(x)
                                    .arg(y)
                                    .arg(seen.name(), colour.name())));
        }
    }
}

void TestLayerRenderer::textSizeIsPointsTimesScale()
{
    // The box spans -0.5 to 0.5 by -0.2 to 0.2, which at 800 pixels is 400 x 160 with its top left
    // at (200, 320), as `toPixel(-0.5, 0.2, 800)` gives.
    Box box = makeBox(-0.5f, -0.2f, 1.0f, 0.4f);
    box.boxtextsize = 12.0f;
    VolvelleDocument document;
    fill(document, {box}, 1, {QStringLiteral("H")});
    LayerRenderer renderer(document);
    const int size = 800;
    // The cell is 400 x 160 pixels centred on the page.
    const QRect cell(200, 320, 400, 160);

    // `capHeight` returns the height in rows of the dark pixels of the drawn "H" inside the cell,
    // or 0 if nothing dark is drawn.
    auto capHeight = [&](float scale) {
        const QImage page = renderer.CreateTextPage(size, scale, -1);
        const auto [top, bottom] = darkRows(page, cell);
        return top < 0 ? 0 : bottom - top + 1;
    };
    const int single = capHeight(1.0f);
    const int twice = capHeight(2.0f);
    // A 12-point capital is about 9 pixels at 72 per inch (12 at 96 would
    // already pass 11).
    QVERIFY2(single >= 6 && single <= 10, qPrintable(QString::number(single)));
    // A ratio near 2 at double scale shows the drawn size grows in proportion to the scale.
    const double ratio = double(twice) / single;
    QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QStringLiteral("%1 / %2").arg(twice).arg(single)));
}

void TestLayerRenderer::cellFontsFallBackToTheDefault_data()
{
    // Some installed family other than the default one.
    const QString defaultFamily = QGuiApplication::font().family();
    const QString other = defaultFamily == QLatin1String("DejaVu Serif") ? QStringLiteral("DejaVu Sans Mono")
                                                                         : QStringLiteral("DejaVu Serif");
    QTest::addColumn<QString>("font");
    QTest::addColumn<float>("points");
    // Each row's rendering is compared with a box left as `makeBox` made it, which the column
    // comment takes to be an empty font name at size 0.
    QTest::addColumn<bool>("sameAsDefault"); // as the empty name at size 0

    // An unknown family falls back to the default and draws the same pixels.
    QTest::newRow("unknown family") << "No Such Family Anywhere" << 0.0f << true;
    QTest::newRow("default family by name") << defaultFamily << 0.0f << true;
    // An explicit 12 points renders the same as size 0.
    QTest::newRow("size 0 is 12 points") << "" << 12.0f << true;
    QTest::newRow("another family") << other << 0.0f << false;
    QTest::newRow("another size") << "" << 13.0f << false;
}

void TestLayerRenderer::cellFontsFallBackToTheDefault()
{
    QFETCH(QString, font);
    QFETCH(float, points);
    QFETCH(bool, sameAsDefault);

    Box plain = makeBox(-0.5f, -0.2f, 1.0f, 0.4f);
    Box styled = plain;
    styled.boxtextfont = font;
    styled.boxtextsize = points;
    const QString text = QStringLiteral("Hamburgefonstiv 123");
    VolvelleDocument plainDocument;
    fill(plainDocument, {plain}, 1, {text});
    VolvelleDocument styledDocument;
    fill(styledDocument, {styled}, 1, {text});

    const QImage expected = LayerRenderer(plainDocument).CreateTextPage(600, 1.0f, -1);
    const QImage actual = LayerRenderer(styledDocument).CreateTextPage(600, 1.0f, -1);
    // `QImage` equality compares every pixel, so any change in font or size flips the result.
    QCOMPARE(actual == expected, sameAsDefault);
}

void TestLayerRenderer::textWrapsAndIsCutAtTheCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("many words") << QStringLiteral("WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW WWW "
                                                  "WWW WWW WWW WWW WWW WWW WWW WWW");
    // Sixty copies of one letter with no spaces must still wrap, broken anywhere inside the word.
    QTest::newRow("one long word") << QString(60, QLatin1Char('W'));
}

void TestLayerRenderer::textWrapsAndIsCutAtTheCell()
{
    QFETCH(QString, text);
    // At 800 pixels this box is 160 x 40 with its top left at (320, 380).
    Box box = makeBox(-0.2f, -0.05f, 0.4f, 0.1f);
    box.boxtextsize = 12.0f;
    VolvelleDocument document;
    fill(document, {box}, 1, {text});
    LayerRenderer renderer(document);
    // At 800 pixels the cell is 160 x 40 with its top left at (320, 380).
    const QImage page = renderer.CreateTextPage(800, 1.0f, -1);

    QVERIFY(anyDark(page, QRect(320, 380, 40, 15)));          // first line at the top left
    QVERIFY(anyDark(page, QRect(320, 400, 160, 20)));         // further lines below it
    QVERIFY(!anyDark(page, QRect(300, 420, 200, 30)));        // nothing below the cell
    QVERIFY(!anyDark(page, QRect(480, 380, 30, 40)));         // nor right of it
}

void TestLayerRenderer::namedPicturesResolveBesideTheDocument_data()
{
    QTest::addColumn<bool>("saved");
    // "$" stands for the folder of the document, "%" for a folder beside it
    // (reached from the document's folder as "../%").
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    // A relative name is looked up against the saved document's folder.
    QTest::newRow("beside a saved document") << true << "icons/star.png" << true;
    // With no file set, a relative name has nothing to resolve against.
    QTest::newRow("unsaved: the name by itself") << false << "icons/star.png" << false;
    QTest::newRow("unsaved, absolute") << false << "$/icons/star.png" << true;
    QTest::newRow("saved, absolute") << true << "$/icons/star.png" << true;
    QTest::newRow("no such file") << true << "icons/moon.png" << false;
    QTest::newRow("no such folder") << true << "stars/star.png" << false;
    QTest::newRow("not a picture") << true << "icons/notes.png" << false;
    QTest::newRow("empty name") << true << "" << false;
    // `icons/pipe` is a named pipe: opening it for reading would wait for a writer, so it must
    // give the placeholder.
    QTest::newRow("a pipe, never read") << true << "icons/pipe" << false;
    // Only what lies inside a saved document's folder is read.
    QTest::newRow("saved, absolute outside") << true << "%/private.png" << false;
    // Climbing out with ".." into the sibling folder is refused like an absolute path outside.
    QTest::newRow("saved, climbing out") << true << "../%/private.png" << false;
    // A link inside the folder whose target lies outside is refused.
    QTest::newRow("saved, a link leading out") << true << "icons/away.png" << false;
    QTest::newRow("saved, a linked folder leading out") << true << "shared/private.png" << false;
    // Going up twice and back into the document's own folder ends inside it, so the picture is
    // found.
    QTest::newRow("saved, out and back in") << true << "icons/../../$name/icons/star.png" << true;
    // A link whose target stays inside the folder is allowed.
    QTest::newRow("saved, a link inside") << true << "icons/alias.png" << true;
    // With no saved document there is no folder to stay inside, so an absolute path anywhere is
    // read.
    QTest::newRow("unsaved, absolute anywhere") << false << "%/private.png" << true;
}

void TestLayerRenderer::namedPicturesResolveBesideTheDocument()
{
    QFETCH(bool, saved);
    QFETCH(QString, name);
    QFETCH(bool, found);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("icons")));
    QVERIFY(solidPicture(red).save(folder.filePath(QStringLiteral("icons/star.png"))));
    QFile notes(folder.filePath(QStringLiteral("icons/notes.png")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture at all");
    notes.close();
    // `mkfifo` must succeed (return 0) for the pipe row to mean anything.
    QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("icons/pipe"))).constData(), 0600), 0);
    QTemporaryDir beside;
    QVERIFY(beside.isValid());
    QVERIFY(solidPicture(red).save(beside.filePath(QStringLiteral("private.png"))));
    // `icons/away.png` links to the picture in the other temporary folder.
    QVERIFY(QFile::link(beside.filePath(QStringLiteral("private.png")), folder.filePath(QStringLiteral("icons/away.png"))));
    // `shared` links to the whole other folder, so `shared/private.png` reaches outside through a
    // linked folder.
    QVERIFY(QFile::link(beside.path(), folder.filePath(QStringLiteral("shared"))));
    // The relative target "star.png" is resolved from the link's own folder, `icons`.
    QVERIFY(QFile::link(QStringLiteral("star.png"), folder.filePath(QStringLiteral("icons/alias.png"))));
    // The order matters: "$name" is replaced before a lone "$", and "../%" before a lone "%", or
    // the shorter markers would consume the longer ones.
    name.replace(QStringLiteral("$name"), QFileInfo(folder.path()).fileName());
    name.replace(QStringLiteral("../%"), QStringLiteral("../") + QFileInfo(beside.path()).fileName());
    name.replace(QLatin1Char('%'), beside.path());
    name.replace(QLatin1Char('$'), folder.path());

    VolvelleDocument document;
    if (saved)
        document.setTheFile(folder.filePath(QStringLiteral("wheel.vol")));
    LayerRenderer renderer(document);
    const QImage picture = renderer.GetNamedPicture(name);
    if (found) {
        // A found picture is the saved 8 x 8 red image, unscaled.
        QCOMPARE(picture.size(), QSize(8, 8));
        QCOMPARE(picture.pixelColor(4, 4), red);
    } else {
        QVERIFY(isPlaceholder(picture));
        // Made once and kept.
        QCOMPARE(renderer.GetNamedPicture(name).cacheKey(), picture.cacheKey());
    }
}

void TestLayerRenderer::missingPictureShowsThePlaceholderStretched()
{
    Box box = makeBox(-0.2f, -0.05f, 0.4f, 0.1f);
    box.boxpictureflag = true;
    VolvelleDocument document;
    fill(document, {box}, 1, {QStringLiteral("no/such/picture.png")});
    LayerRenderer renderer(document);
    // The 32 x 32 placeholder stretched over the 160 x 40 cell at (320, 380):
    // five pixels across for one of its own.
    const QImage page = renderer.CreateTextPage(800, 1.0f, -1);
    // Stretched 5 times across and 1.25 times down, the placeholder's frame falls at column 321
    // and row 380.
    QVERIFY(isDark(page, 321, 400));                           // left of the frame
    QVERIFY(isDark(page, 400, 380));                           // top of the frame
    QVERIFY(!isDark(page, 333, 400));                          // inside it
    QVERIFY(anyDark(page, QRect(365, 388, 50, 22)));           // the stretched "?"
    // The cell ends at row 420, so row 421 is clear.
    QVERIFY(!isDark(page, 400, 421));                          // the cell ends there
}

void TestLayerRenderer::degenerateBoxesDoNotStopTheRender_data()
{
    // A quiet NaN in position or turn must be drawn past without stopping the render.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::addColumn<Box>("odd");
    QTest::newRow("zero width") << makeBox(0.3f, 0.3f, 0.0f, 0.1f);
    QTest::newRow("zero height") << makeBox(0.3f, 0.3f, 0.4f, 0.0f);
    QTest::newRow("negative") << makeBox(0.3f, 0.3f, -0.4f, -0.1f);
    QTest::newRow("below a pixel") << makeBox(0.3f, 0.3f, 0.001f, 0.1f);
    QTest::newRow("not a number") << makeBox(nan, 0.3f, 0.4f, 0.1f);
    QTest::newRow("turn not a number") << makeBox(0.3f, 0.3f, 0.4f, 0.1f, nan);
    // Extents and positions of 1e30 are far beyond the page in pixels.
    QTest::newRow("huge extent") << makeBox(0.3f, 0.3f, 1e30f, 0.1f);
    QTest::newRow("far away") << makeBox(1e30f, 0.3f, 0.4f, 0.1f);
}

void TestLayerRenderer::degenerateBoxesDoNotStopTheRender()
{
    QFETCH(Box, odd);
    odd.boxtextsize = 12.0f;
    Box normal = makeBox(-0.2f, -0.05f, 0.4f, 0.1f);
    normal.boxtextsize = 12.0f;
    VolvelleDocument document;
    // The odd box comes first: the normal one after it must still be drawn.
    fill(document, {odd, normal}, 3, {QStringLiteral("H"), QStringLiteral("H")});
    LayerRenderer renderer(document);

    const QImage text = renderer.CreateTextPage(800, 1.0f, -1);
    QCOMPARE(text.size(), QSize(800, 800));
    // The normal box's "H" is still drawn at its top left, (320, 380).
    QVERIFY(anyDark(text, QRect(320, 380, 30, 20)));

    // Box 0, the odd one, is selected, so only the odd box could take the highlight.
    const QImage front = renderer.CreateFrontPage(800, false, 0);
    QCOMPARE(front.size(), QSize(800, 800));
    // 20 pixels right of the centre, (420, 400) lies inside the normal box (320 to 480 by 380 to
    // 420), which keeps its plain grey fill.
    QCOMPARE(at(front, toPixel(0.0, 0.0, 800) + QPoint(20, 0)), midGrey);
}

// `QTEST_MAIN` creates the application object that rendering, fonts and the palette need, then
// runs every private slot.
QTEST_MAIN(TestLayerRenderer)
#include "test_layerrenderer.moc"
