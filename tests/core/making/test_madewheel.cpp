/*
 * Checks how a wheel is made: the SVG, PDF and PNG that MadeWheel gives for each layer, the pages
 * LayOutPages lays out, the PNG encoder, cancelling, and the command line's refusals. Most tests
 * fill a VolvelleDocument through fill, build a MadeWheel from settingsOf, and then look into the
 * output in one of three ways: counting regular-expression matches in the text, reading pixels, or
 * reading PDF media boxes. The command-line test saves a real document into a temporary directory
 * first, so a refusal can only come from the options. Afterwards it checks that the directory
 * holds nothing but that document.
 */
#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/making/CommandLine.h"
#include "core/making/CutOutlines.h"
#include "core/making/MadeWheel.h"
#include "core/making/PageTarget.h"
#include "core/making/PngEncoder.h"
#include "core/making/SheetLayout.h"
#include "support/BoxFixtures.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// Gives each box a heading named C0, C1 and so on, and sets every box to DejaVu Sans at 12 points,
// so sizes measured from the output, such as the font size checked below, do not depend on
// defaults. Rows are copied as given and the picture is left null.
void fill(VolvelleDocument &document, const std::vector<Box> &boxes, const QList<QStringList> &rows)
{
    DocumentContents contents;
    for (size_t i = 0; i < boxes.size(); ++i)
        contents.headings.append(QStringLiteral("C%1").arg(i));
    contents.boxes = boxes;
    for (Box &box : contents.boxes) {
        box.boxtextfont = QStringLiteral("DejaVu Sans");
        box.boxtextsize = 12.0f;
    }
    for (const QStringList &row : rows)
        contents.rows.push_back(row);
    document.replaceContents(contents, QImage());
}

// The result of ParseLength is not checked, so callers pass only strings it accepts, such as
// "120mm" or "4.5in". Every other setting keeps the default that MakingSettings gives it.
MakingSettings settingsOf(const QString &diameter)
{
    MakingSettings settings;
    ParseLength(diameter, settings.diameter);
    return settings;
}

// The pattern is a regular expression, so any literal brackets in it must be escaped, as in
// "url\\(#c\\d+\\)". The count is taken over the text decoded as UTF-8.
int count(const QByteArray &text, const QString &pattern)
{
    return int(QString::fromUtf8(text).count(QRegularExpression(pattern)));
}

} // namespace

class TestMadeWheel : public QObject
{
    Q_OBJECT

private slots:
    void svgIsTrueSizeWithOneCutPathPerOutline();
    void svgCellsAreClippedEachToItsOwnWindow();
    void textAsOutlinesLeavesNoTextElements();
    void sheetLaysDiscsSideBySideOrOnePerPage_data();
    void sheetLaysDiscsSideBySideOrOnePerPage();
    void pdfPageHasTheChosenPaperSize();
    void pngCutLinesAreRedAndWindowsUnfilled();
    void scissorsLinesAreDarkAndWide();
    void sheetSvgPagesAreInkscapePages();
    void pngPagesCarryTheirResolution();
    void svgPathDataClosesEverySubpath();
    void pngReadsBackPixelForPixel();
    void aSetCancelFlagGivesNothing_data();
    void aSetCancelFlagGivesNothing();
    void commandLineRefusesBadOptionsWritingNothing_data();
    void commandLineRefusesBadOptionsWritingNothing();
};

void TestMadeWheel::svgIsTrueSizeWithOneCutPathPerOutline()
{
    VolvelleDocument document;
    // The third box has a length of 0, so it has no area, and the cut counts below leave it out.
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f), makeBox(-0.8f, -0.1f, 0.4f, 0.1f, 0.3f),
                    makeBox(0.0f, 0.0f, 0.0f, 0.2f)},
         {{"a", "b", "c"}, {"d", "e", "f"}});
    MadeWheel wheel(document, settingsOf(QStringLiteral("120mm")));
    const QByteArray front = wheel.svg(MadeLayer::Front);
    // The physical size and the viewBox are both 120, so one user unit is one millimetre; the
    // stroke width of 0.025 counted next is therefore 0.025 mm.
    QVERIFY(front.contains("width=\"120mm\" height=\"120mm\" viewBox=\"0 0 120 120\""));
    QVERIFY(front.contains("inkscape:label=\"Print\""));
    QVERIFY(front.contains("inkscape:label=\"Cut\""));
    // Rim, pivot and the two windows with an area; the flat one is no hole.
    QCOMPARE(count(front, QStringLiteral("stroke=\"#FF0000\" stroke-width=\"0.025\"")), 4);
    // Each red cut path must begin with M and end with Z before its fill attribute, so all four
    // counted strokes are closed outlines.
    QCOMPARE(count(front, QStringLiteral("<path d=\"M[^\"]*Z\" fill=\"none\" stroke=\"#FF0000\"")), 4);
    // No grey window fill and no selection colour on the made front.
    QVERIFY(!front.contains("#808080"));
    QVERIFY(!front.contains("#c0c0c0"));

    const QByteArray text = wheel.svg(MadeLayer::Text);
    // The text disc has no window cuts, so it shows two red strokes where the front shows four.
    QCOMPARE(count(text, QStringLiteral("stroke=\"#FF0000\"")), 2);
}

void TestMadeWheel::svgCellsAreClippedEachToItsOwnWindow()
{
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}, {"Bravo"}, {"Charlie"}});
    MadeWheel wheel(document, settingsOf(QStringLiteral("4.5in")));
    const QByteArray svg = wheel.svg(MadeLayer::Text);
    // One box and three rows make three cells. Each cell gets its own clipPath, and each clipPath
    // is referenced exactly once.
    QCOMPARE(count(svg, QStringLiteral("<clipPath id=")), 3);
    QCOMPARE(count(svg, QStringLiteral("clip-path=\"url\\(#c\\d+\\)\"")), 3);
    QVERIFY(svg.contains(">Alpha</text>"));
    QVERIFY(svg.contains(">Charlie</text>"));
    // 12 points on a 4.5-inch (324-point) disc laid out 10000 units wide.
    QVERIFY(svg.contains("font-size=\"370.37\""));
}

void TestMadeWheel::textAsOutlinesLeavesNoTextElements()
{
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}, {"Bravo"}});
    MakingSettings settings = settingsOf(QStringLiteral("100mm"));
    // With text drawn as outlines, the glyphs become paths, so no text element remains and the
    // path count rises above the cut outlines alone.
    settings.textAsOutlines = true;
    const QByteArray svg = MadeWheel(document, settings).svg(MadeLayer::Text);
    QVERIFY(!svg.contains("<text"));
    QVERIFY(count(svg, QStringLiteral("<path ")) > 4);
}

void TestMadeWheel::sheetLaysDiscsSideBySideOrOnePerPage_data()
{
    QTest::addColumn<double>("diameter");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("landscape");
    // Three cases by diameter: a pair that fits on portrait A4, a pair that fits only when the
    // page is turned to landscape, and a pair that is too wide either way and so goes one to a
    // page.
    QTest::newRow("two small discs across A4") << 80.0 << 1 << false;
    QTest::newRow("turned to landscape when only that fits") << 120.0 << 1 << true;
    QTest::newRow("one per page when too wide") << 180.0 << 2 << false;
}

void TestMadeWheel::sheetLaysDiscsSideBySideOrOnePerPage()
{
    QFETCH(double, diameter);
    QFETCH(int, pages);
    QFETCH(bool, landscape);
    const QSizeF a4(210, 297);
    // The text disc is wider by the ring by which it is turned.
    const DiscSizes discSizes{diameter, diameter + 2 * MakingSettings::ringWidthMm};
    const std::vector<MadePage> laid = LayOutPages(MadeLayer::Sheet, discSizes, a4, false);
    QCOMPARE(int(laid.size()), pages);
    // Only the first page's orientation is checked against the expected one.
    QCOMPARE(laid.front().sizeMm.width() > laid.front().sizeMm.height(), landscape);
    int discs = 0;
    for (const MadePage &page : laid) {
        QVERIFY(page.sheetMarks);
        for (const PlacedDisc &disc : page.discs) {
            ++discs;
            const double d = disc.diameterMm;
            // Each placed disc keeps its own size: the front at frontMm, and any other disc at
            // textMm.
            QCOMPARE(d, disc.disc == Disc::Front ? discSizes.frontMm : discSizes.textMm);
            // Every disc lies wholly on its page, clear of the margin.
            QVERIFY(disc.centreMm.x() - d / 2 >= kPrintableMarginMm - 1e-9);
            QVERIFY(disc.centreMm.x() + d / 2 <= page.sizeMm.width() - kPrintableMarginMm + 1e-9);
            // The bottom edge is held above kSheetFootMm, not above the printable margin, which
            // leaves room at the page's foot.
            QVERIFY(disc.centreMm.y() + d / 2 <= page.sizeMm.height() - kSheetFootMm + 1e-9);
        }
    }
    // Across all pages exactly two discs are placed: the front cover and the text disc.
    QCOMPARE(discs, 2);
}

void TestMadeWheel::pdfPageHasTheChosenPaperSize()
{
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}, {"Bravo"}});
    MakingSettings settings = settingsOf(QStringLiteral("100mm"));
    settings.pageName = QStringLiteral("Letter");
    // Letter paper is 8.5 by 11 inches, which is 612 by 792 points; the pattern also accepts those
    // numbers written with trailing zeros.
    const QByteArray pdf = MadeWheel(document, settings).pdf(MadeLayer::Text);
    QVERIFY(pdf.startsWith("%PDF"));
    QVERIFY(QString::fromLatin1(pdf).contains(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 612(\\.0+)? 792(\\.0+)?\\]"))));
}

void TestMadeWheel::pngCutLinesAreRedAndWindowsUnfilled()
{
    VolvelleDocument document;
    fill(document, {makeBox(-0.2f, -0.2f, 0.4f, 0.4f)}, {{"x"}});
    MakingSettings laser = settingsOf(QStringLiteral("100mm"));
    laser.cutLines = CutLines::Laser;
    // 200 pixels across a 100 mm disc gives 2 pixels a millimetre.
    const QImage png = MadeWheel(document, laser).png(MadeLayer::Front, 200);
    QCOMPARE(png.size(), QSize(200, 200));
    // Inside the window (away from the pivot) the paper stays white.
    QCOMPARE(png.pixelColor(70, 70), QColor(Qt::white));
    // The window's left edge is a red line about a pixel wide (shared by two
    // pixels where it falls between them).
    int redness = 0;
    for (int x = 77; x <= 83; ++x) {
        const QColor edge = png.pixelColor(x, 100);
        QCOMPARE(edge.red(), 255);
        QCOMPARE(edge.blue(), edge.green());
        // Each pixel adds how far its green falls below 255. A single fully red pixel adds 255, so
        // a total between 200 and 400 means about one pixel's worth of line, possibly spread over
        // two neighbours.
        redness += 255 - edge.green();
    }
    QVERIFY2(redness > 200 && redness < 400, qPrintable(QString::number(redness)));
}

void TestMadeWheel::scissorsLinesAreDarkAndWide()
{
    VolvelleDocument document;
    fill(document, {makeBox(-0.2f, -0.2f, 0.4f, 0.4f)}, {{"x"}});
    // On paper the default is a line to cut along by hand: 0.3 mm, dark grey.
    const QImage png = MadeWheel(document, settingsOf(QStringLiteral("100mm"))).png(MadeLayer::Front, 400);
    int dark = 0;
    // This scan along the middle row at 400 pixels, which is 4 a millimetre, crosses the window's
    // left edge.
    for (int x = 150; x <= 170; ++x) {
        const QColor edge = png.pixelColor(x, 200);
        QCOMPARE(edge.red(), edge.green()); // grey, not red
        dark += edge.value() < 200 ? 1 : 0;
    }
    QVERIFY2(dark >= 1 && dark <= 3, qPrintable(QString::number(dark))); // 0.3 mm at 4 pixels a millimetre

    MakingSettings scissors = settingsOf(QStringLiteral("100mm"));
    scissors.cutLines = CutLines::Scissors;
    const QByteArray svg = MadeWheel(document, scissors).svg(MadeLayer::Front);
    // With one window there are three cuts: the rim, the pivot and the window. Each is drawn as a
    // 0.3 mm dark grey stroke, and no red is left anywhere.
    QCOMPARE(count(svg, QStringLiteral("stroke=\"#404040\" stroke-width=\"0.3\"")), 3);
    QVERIFY(!svg.contains("#FF0000"));
    // A PDF is made for scissors unless asked otherwise.
    QCOMPARE(MadeWheel(document, settingsOf(QStringLiteral("100mm"))).cutLinesFor(MadeFormat::Pdf), CutLines::Scissors);
}

void TestMadeWheel::sheetSvgPagesAreInkscapePages()
{
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}, {"Bravo"}});
    // A 180 mm disc puts the sheet on two A4 pages, as in the one-per-page case above.
    const QByteArray svg = MadeWheel(document, settingsOf(QStringLiteral("180mm"))).svg(MadeLayer::Sheet);
    // The SVG itself is the first page; Inkscape shows the second below it.
    QVERIFY(svg.contains("width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\""));
    QVERIFY(svg.contains("<inkscape:page id=\"page1\" x=\"0\" y=\"0\" width=\"210\" height=\"297\"/>"));
    // The second page starts at 307, which is the first page's 297 mm height plus a 10 mm gap.
    QVERIFY(svg.contains("<inkscape:page id=\"page2\" x=\"0\" y=\"307\" width=\"210\" height=\"297\"/>"));
    // The text disc's rim (radius 98 mm with its ring) is cut on the second page.
    const QRegularExpression rim(QStringLiteral("<path d=\"M([0-9.]+),([0-9.]+) "));
    double lowest = 0;
    for (auto match = rim.globalMatch(QString::fromUtf8(svg)); match.hasNext();)
        lowest = std::max(lowest, match.next().captured(2).toDouble());
    QVERIFY2(lowest > 307, qPrintable(QString::number(lowest)));
}

void TestMadeWheel::pngPagesCarryTheirResolution()
{
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}, {"Bravo"}});
    MadeWheel wheel(document, settingsOf(QStringLiteral("180mm")));
    // 420 pixels across the 210 mm width of A4 gives 594 pixels down its 297 mm height.
    const std::vector<QImage> pages = wheel.pngPages(MadeLayer::Sheet, 420);
    QCOMPARE(int(pages.size()), 2);
    for (const QImage &page : pages) {
        QImage read;
        // Reading the picture back from EncodePng's bytes means the resolution checked is the one
        // written into the PNG, not only the value held by the QImage.
        QVERIFY(read.loadFromData(EncodePng(page), "PNG"));
        QCOMPARE(read.size(), QSize(420, 594));
        // 420 pixels across 210 mm: 2 a millimetre, 2000 a metre.
        QCOMPARE(read.dotsPerMeterX(), 2000);
        QCOMPARE(read.dotsPerMeterY(), 2000);
    }
    // The second page is the text disc, not a copy of the first.
    QVERIFY(pages[0] != pages[1]);
    const QImage disc = wheel.png(MadeLayer::Text, 392);
    QImage read;
    QVERIFY(read.loadFromData(EncodePng(disc), "PNG"));
    QCOMPARE(read.dotsPerMeterX(), 2000); // 392 pixels across 196 mm
}

void TestMadeWheel::svgPathDataClosesEverySubpath()
{
    QPainterPath path;
    path.addRect(0, 0, 10, 5);
    path.addEllipse(QPointF(20, 20), 3, 3);
    // A rectangle and an ellipse form two subpaths, so the path data needs two M commands and two
    // Z commands. The rectangle's corners are written as integers joined by commas, ending back at
    // the start point before its Z.
    const QString d = SvgPathData(path);
    QCOMPARE(d.count(QLatin1Char('M')), 2);
    QCOMPARE(d.count(QLatin1Char('Z')), 2);
    QVERIFY(d.startsWith(QStringLiteral("M0,0 L10,0 L10,5 L0,5 L0,0 Z M")));
}

void TestMadeWheel::pngReadsBackPixelForPixel()
{
    // Odd sizes and every kind of pixel, so rows, lengths and CRCs all count.
    QImage picture(37, 11, QImage::Format_RGB32);
    // Every channel formula is reduced modulo 256 so it stays in range. The width of 37 makes a
    // row's byte length awkward, so the encoder's row handling is exercised.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 53 + y * 7) % 256, (y * 91) % 256, (x * y * 13) % 256));
    const QByteArray png = EncodePng(picture);
    QImage read;
    QVERIFY(read.loadFromData(png, "PNG"));
    QCOMPARE(read.size(), picture.size());
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), picture);
    // A null picture encodes to an empty byte array, not to a PNG.
    QVERIFY(EncodePng(QImage()).isEmpty());
}

void TestMadeWheel::aSetCancelFlagGivesNothing_data()
{
    QTest::addColumn<int>("layerIndex");
    QTest::newRow("front") << int(MadeLayer::Front);
    QTest::newRow("text") << int(MadeLayer::Text);
    QTest::newRow("sheet") << int(MadeLayer::Sheet);
}

void TestMadeWheel::aSetCancelFlagGivesNothing()
{
    QFETCH(int, layerIndex);
    const MadeLayer layer = MadeLayer(layerIndex);
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}, {"Bravo"}});
    MadeWheel wheel(document, settingsOf(QStringLiteral("100mm")));
    std::atomic_bool cancel{false};
    int abandoned = 0;
    // The flag is shared through a pointer and read by each later call. The callback counts how
    // many times making is abandoned.
    wheel.setCancelFlag(&cancel, [&abandoned] { ++abandoned; });
    // While the flag is clear, every format is produced and the callback never runs.
    QVERIFY(!wheel.svg(layer).isEmpty());
    QVERIFY(!wheel.pdf(layer).isEmpty());
    QVERIFY(!wheel.png(layer, 300).isNull());
    QCOMPARE(abandoned, 0);

    // Once the flag is set, each maker gives an empty or null result, paintPages returns false,
    // and at least one abandonment is reported.
    cancel = true;
    QVERIFY(wheel.svg(layer).isEmpty());
    QVERIFY(wheel.pdf(layer).isEmpty());
    QVERIFY(wheel.png(layer, 300).isNull());
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    QVERIFY(!wheel.paintPages(writer, layer));
    QVERIFY(abandoned >= 1);
}

void TestMadeWheel::commandLineRefusesBadOptionsWritingNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // OUT, DOC and MISSING are placeholders that the test replaces with paths. The message is a
    // fragment the error must contain; the empty one for an unreadable document accepts any text.
    QTest::newRow("unknown extension") << QStringList{"--export", "OUT.gif", "DOC"} << "cannot tell the format";
    QTest::newRow("bad layer") << QStringList{"--export", "OUT.svg", "--layer", "middle", "DOC"} << "--layer must be";
    QTest::newRow("bad size") << QStringList{"--export", "OUT.png", "--size", "9000", "DOC"} << "--size must be";
    QTest::newRow("JPEG too large") << QStringList{"--export", "OUT.jpg", "--size", "4096", "DOC"} << "a JPEG is at most";
    QTest::newRow("bad diameter") << QStringList{"--export", "OUT.svg", "--diameter", "12ft", "DOC"} << "--diameter needs";
    QTest::newRow("bad page") << QStringList{"--export", "OUT.pdf", "--page", "A9", "DOC"} << "--page must be";
    QTest::newRow("missing value") << QStringList{"DOC", "--export"} << "--export needs a value";
    QTest::newRow("unknown option") << QStringList{"--export", "OUT.svg", "--colour", "DOC"} << "unknown option --colour";
    QTest::newRow("no document") << QStringList{"--export", "OUT.svg"} << "needs a document";
    QTest::newRow("bad grip") << QStringList{"--export", "OUT.svg", "--grip", "handle", "DOC"} << "--grip must be";
    QTest::newRow("bad cut lines") << QStringList{"--export", "OUT.svg", "--cut-lines", "knife", "DOC"}
                                   << "--cut-lines must be";
    QTest::newRow("disc larger than the page")
        << QStringList{"--export", "OUT.pdf", "--layer", "sheet", "--diameter", "250mm", "--page", "A4", "DOC"}
        << "the largest that fits is 184mm";
    QTest::newRow("sheet picture larger than the page")
        << QStringList{"--export", "OUT.png", "--layer", "sheet", "--diameter", "180mm", "--page", "A5", "DOC"}
        << "does not fit on A5";
    QTest::newRow("unreadable document") << QStringList{"--export", "OUT.svg", "MISSING"} << "";
}

void TestMadeWheel::commandLineRefusesBadOptionsWritingNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    VolvelleDocument document;
    fill(document, {makeBox(0.2f, 0.1f, 0.5f, 0.2f)}, {{"Alpha"}});
    const QString doc = dir.filePath(QStringLiteral("w.vol"));
    // The document must save, so any refusal that follows comes from the options and not from a
    // missing file.
    QCOMPARE(int(VolvelleFile::save(document.contents(), doc).status), int(VolvelleFile::SaveStatus::Saved));
    for (QString &a : arguments) {
        // An OUT argument keeps its extension but moves into the temporary directory, so any file
        // written by mistake would show up there.
        if (a.startsWith(QLatin1String("OUT")))
            a = dir.filePath(a);
        else if (a == QLatin1String("DOC"))
            a = doc;
        else if (a == QLatin1String("MISSING"))
            a = dir.filePath(QStringLiteral("missing.vol"));
    }
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QVERIFY(CommandLine::run(arguments, outStream, errStream) != 0);
    // The error is a single line, prefixed with the program's name.
    QVERIFY2(err.startsWith(QStringLiteral("orbiscribe: ")) && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // Only the saved document remains, so a refused run wrote no output file at all, not even a
    // partial one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("w.vol")});
}

QTEST_MAIN(TestMadeWheel)
#include "test_madewheel.moc"
