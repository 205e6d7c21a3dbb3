/*
 * Tests printing of disc layers, both through PrintLayer and DrawPrintedLayer called directly and
 * through the PrintWindow, which drives them with scripted prompts. PrintToPdf sends each job to a
 * PDF in a temporary folder. readPdf then scans the file as text to count pages, gather image
 * sizes and decode the first image, and the tests compare that image pixel by pixel with renders
 * from LayerRenderer or LayerJob. Other tests cover the window's starting state, cancelling at the
 * print dialog or during drawing, an unwritable destination, and a file size limit that makes the
 * write fail while the old file is kept.
 */
#include "OutputTestSupport.h"

#include "core/document/VolvelleDocument.h"
#include "core/render/LayerJob.h"
#include "core/render/LayerRenderer.h"
#include "core/render/OutputRules.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/PrintCommand.h"
#include "ui/output/PrintWindow.h"
#include "support/ScopedFileSizeLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtEndian>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Letter with half-inch margins: a printable width of 540 points.
const char *kLetterHalfInch = "orbiscribe-page;size=Letter;orientation=portrait;margins=36,36,36,36";

// What readPdf finds in one file; imageWidths and imageHeights hold every number after "/Width" or
// "/Height" anywhere in the file, in file order.
struct PdfSummary
{
    int pages = 0;
    QList<int> imageWidths;
    QList<int> imageHeights;
    QImage firstImage; // null when its encoding is not one read here
};

// Qt's PDF writer stores a picture as JPEG (DCTDecode) or as deflated RGB.
QImage decodePdfImage(const QByteArray &bytes, int width, int height)
{
    // Only the first image object is decoded: its dictionary runs from "/Subtype /Image" to the
    // next "stream\n", and its data up to the following "endstream".
    const qsizetype image = bytes.indexOf("/Subtype /Image");
    const qsizetype start = bytes.indexOf("stream\n", image);
    const qsizetype end = bytes.indexOf("endstream", start);
    // Any missing marker gives a null image.
    if (image < 0 || start < 0 || end < 0)
        return QImage();
    const QByteArray dictionary = bytes.mid(image, start - image);
    // Adding 7 skips the seven characters of "stream\n".
    QByteArray data = bytes.mid(start + 7, end - start - 7);
    if (dictionary.contains("/DCTDecode"))
        return QImage::fromData(data, "JPEG");
    if (dictionary.contains("/FlateDecode")) {
        // qUncompress wants a 4-byte big-endian length before the zlib data, so the expected size
        // is put in front: three bytes per RGB pixel, 874800 bytes for a 540x540 picture.
        const quint32 expected = quint32(width) * quint32(height) * 3;
        QByteArray sized(4, '\0');
        qToBigEndian(expected, sized.data());
        const QByteArray raw = qUncompress(sized + data);
        // A short result, including the empty array qUncompress returns on failure, gives a null
        // image.
        if (raw.size() < qsizetype(expected))
            return QImage();
        // Wraps the raw rows of width*3 bytes each, then copies, because this QImage does not own
        // raw's buffer.
        return QImage(reinterpret_cast<const uchar *>(raw.constData()), width, height, width * 3,
                      QImage::Format_RGB888)
            .copy();
    }
    return QImage();
}

PdfSummary readPdf(const QString &path)
{
    QFile file(path);
    PdfSummary summary;
    // A file that cannot be opened gives an all-empty summary: 0 pages, no sizes, null image.
    if (!file.open(QIODevice::ReadOnly))
        return summary;
    const QByteArray bytes = file.readAll();
    // Latin-1 maps each byte to one character, so binary stream data cannot break the regex scan.
    const QString text = QString::fromLatin1(bytes);
    // The lookahead leaves out "/Type /Pages", the page tree node, so only page objects are
    // counted.
    summary.pages = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"))));
    auto numbers = [&](const QString &key) {
        QList<int> found;
        auto it = QRegularExpression(key + QStringLiteral("\\s+(\\d+)")).globalMatch(text);
        while (it.hasNext())
            found << it.next().captured(1).toInt();
        return found;
    };
    summary.imageWidths = numbers(QStringLiteral("/Width"));
    summary.imageHeights = numbers(QStringLiteral("/Height"));
    // The first width and height found are taken as the first image's size.
    if (!summary.imageWidths.isEmpty() && !summary.imageHeights.isEmpty())
        summary.firstImage = decodePdfImage(bytes, summary.imageWidths.first(), summary.imageHeights.first());
    return summary;
}

} // namespace

class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void printsOnePageAtTheQualitysResolution_data();
    void printsOnePageAtTheQualitysResolution();
    void drawsASquareAsWideAsThePrintableAreaInPoints_data();
    void drawsASquareAsWideAsThePrintableAreaInPoints();
    void reportsAPrinterThatCannotStart();
    void windowStartsAtFrontLayerAndLowQuality();
    void windowPrintsTwiceWithTheDocumentsPageSetup();
    void doubleSidedWindowPrintsTheBackLayers();
    void cancelledPrintDialogPrintsNothing();
    void cancelledDrawingPrintsNothing();
    void printToAFullDiskKeepsTheOldFile();
    void failedPrintIsReportedAndWindowStays();
};

void TestPrintCommand::printsOnePageAtTheQualitysResolution_data()
{
    QTest::addColumn<bool>("front");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("pixels");

    // pixels is the 7.5-inch printable width times the quality's dpi: 72 dpi gives 540, 144 gives
    // 1080, 216 gives 1620.
    QTest::newRow("text layer, low quality") << false << 1 << 1080;
    QTest::newRow("front layer, draft") << true << 0 << 540;
    QTest::newRow("text layer, medium") << false << 2 << 1620;
}

void TestPrintCommand::printsOnePageAtTheQualitysResolution()
{
    QFETCH(bool, front);
    QFETCH(int, quality);
    QFETCH(int, pixels);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    fillWithText(document);
    LayerRenderer renderer(document);

    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, dir.filePath("page.pdf"));
    QVERIFY(printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                              QMarginsF(36, 36, 36, 36), QPageLayout::Point)));
    // Confirms the 540-point printable width that the expected pixel counts rest on.
    QCOMPARE(printer.pageLayout().paintRect(QPageLayout::Point).width(), 540.0);

    QVERIFY(PrintLayer(printer, renderer, front ? Disc::Front : Disc::Text, quality, -1));

    const PdfSummary pdf = readPdf(dir.filePath("page.pdf"));
    QCOMPARE(pdf.pages, 1);
    QCOMPARE(pdf.imageWidths, QList<int>{pixels});
    QCOMPARE(pdf.imageHeights, QList<int>{pixels});

    // Text keeps its point size on paper: the picture carries the text drawn
    // at pixels per point, not at the canvas's scale of 1.
    const QImage right = front ? renderer.CreateFrontPage(pixels, false, -1)
                               : renderer.CreateTextPage(pixels, float(pixels / 540.0), -1);
    const QImage wrong = renderer.CreateTextPage(pixels, 1, -1); // for the front layer: the other layer
    // The PDF picture must almost match the right render, under 20 differing pixels, and clearly
    // differ from the wrong one, over 200; a negative count also fails.
    const int offRight = clearlyDifferentPixels(pdf.firstImage, right);
    const int offWrong = clearlyDifferentPixels(pdf.firstImage, wrong);
    QVERIFY2(offRight >= 0 && offRight < 20 && offWrong > 200,
             qPrintable(QStringLiteral("%1 pixels off the right render, %2 off the wrong one").arg(offRight).arg(offWrong)));
}

void TestPrintCommand::drawsASquareAsWideAsThePrintableAreaInPoints_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("72 dpi") << 72;
    QTest::newRow("144 dpi") << 144;
    QTest::newRow("300 dpi") << 300;
}

void TestPrintCommand::drawsASquareAsWideAsThePrintableAreaInPoints()
{
    QFETCH(int, dpi);

    // A paint device whose resolution is known stands in for the paper.
    QImage paper(700, 700, QImage::Format_RGB32);
    paper.fill(Qt::white);
    // Dividing by 0.0254 turns dots per inch into dots per metre: 72 dpi gives 2835.
    paper.setDotsPerMeterX(qRound(dpi / 0.0254));
    paper.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The layer is only 37 pixels square, so filling the square takes scaling.
    QImage layer(37, 37, QImage::Format_RGB32);
    layer.fill(Qt::red);

    QVERIFY(DrawPrintedLayer(paper, layer, 120)); // 120 points = 5/3 inch
    // The square's edge in device pixels: 120 points is 120 pixels at 72 dpi and 500 at 300 dpi.
    const int edge = 120 * dpi / 72;
    QCOMPARE(paper.pixelColor(0, 0), QColor(Qt::red));
    // Sampling at edge-2 and edge+1 leaves room for rounding at the border.
    QCOMPARE(paper.pixelColor(edge - 2, edge - 2), QColor(Qt::red));
    QCOMPARE(paper.pixelColor(edge + 1, 0), QColor(Qt::white));
    QCOMPARE(paper.pixelColor(0, edge + 1), QColor(Qt::white));
}

void TestPrintCommand::reportsAPrinterThatCannotStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    LayerRenderer renderer(document);
    QPrinter printer(QPrinter::HighResolution);
    // The parent folders do not exist, so the PDF cannot be written and PrintLayer must return
    // false.
    PrintToPdf(printer, dir.filePath("no/such/folder/page.pdf"));
    QVERIFY(!PrintLayer(printer, renderer, Disc::Front, 1, -1));

    QImage nothing;
    // A null QImage has no paint engine; ignoreMessage expects that warning and fails the test if
    // it does not appear.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPainter::begin: Paint device returned engine == 0.*"));
    QVERIFY(!DrawPrintedLayer(nothing, QImage(4, 4, QImage::Format_RGB32), 10));
}

void TestPrintCommand::windowStartsAtFrontLayerAndLowQuality()
{
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    PrintWindow window(document, renderer, -1, prompts);

    QCOMPARE(window.windowTitle(), QStringLiteral("Print Volvelle"));
    QCOMPARE(window.size(), QSize(302, 131));
    auto *what = window.findChild<QComboBox *>("PrintWhat");
    QCOMPARE(what->currentText(), QStringLiteral("Print Front Layer"));
    QCOMPARE(what->itemText(1), QStringLiteral("Print Text Layer"));
    auto *quality = window.findChild<QComboBox *>("Quality");
    QStringList items;
    for (int i = 0; i < quality->count(); ++i)
        items << quality->itemText(i);
    QCOMPARE(items, QStringList({"Draft Quality - 72 dpi", "Low Quality - 144 dpi", "Medium Quality 216 dpi",
                                 "High Quality - 288 dpi"}));
    // Index 1, low quality at 144 dpi, is selected at the start.
    QCOMPARE(quality->currentIndex(), 1);
    QCOMPARE(window.findChild<QPushButton *>("CancelButton")->text(), QStringLiteral("Done"));
    QVERIFY(window.findChild<QPushButton *>("PrintButton")->isDefault());
}

void TestPrintCommand::windowPrintsTwiceWithTheDocumentsPageSetup()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    document.setPrinterInfo(QString::fromLatin1(kLetterHalfInch));
    document.setModified(false);
    LayerRenderer renderer(document);

    ScriptedOutputPrompts prompts;
    QList<QPageLayout> offered;
    // Records the layout each print dialog receives and sends each job to its own file, job1.pdf,
    // job2.pdf and so on.
    prompts.printDialog = [&](QPrinter &printer) {
        offered << printer.pageLayout();
        PrintToPdf(printer, dir.filePath(QStringLiteral("job%1.pdf").arg(offered.size())));
        return true;
    };

    PrintWindow window(document, renderer, -1, prompts);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("PrintButton"), Qt::LeftButton);
    // The window stays open after a print.
    QVERIFY(window.isVisible());

    window.findChild<QComboBox *>("PrintWhat")->setCurrentIndex(1);
    window.findChild<QComboBox *>("Quality")->setCurrentIndex(0);
    // Return triggers the default Print button; this run is the text layer at draft quality.
    QTest::keyClick(&window, Qt::Key_Return);
    QVERIFY(window.isVisible());

    QCOMPARE(offered.size(), 2);
    // The printer was given the document's stored page setup before the dialog.
    QCOMPARE(offered[0].pageSize().id(), QPageSize::Letter);
    QCOMPARE(offered[0].margins(QPageLayout::Point), QMarginsF(36, 36, 36, 36));
    const PdfSummary first = readPdf(dir.filePath("job1.pdf"));
    QCOMPARE(first.pages, 1);
    // Front layer at low quality gives 1080 pixels; the text layer at draft gives 540.
    QCOMPARE(first.imageWidths, QList<int>{1080});
    const PdfSummary second = readPdf(dir.filePath("job2.pdf"));
    QCOMPARE(second.pages, 1);
    QCOMPARE(second.imageWidths, QList<int>{540});

    QVERIFY(prompts.messages.isEmpty());
    // Printing leaves the stored page setup and the modified flag as they were.
    QCOMPARE(document.printerInfo(), QString::fromLatin1(kLetterHalfInch));
    QVERIFY(!document.modified());
    // No busy cursor is left behind after either job.
    QVERIFY(!QApplication::overrideCursor());
}

// A double-sided document lists its back layers after the two of a
// front-only one, and prints each as its own disc.
void TestPrintCommand::doubleSidedWindowPrintsTheBackLayers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    fillDoubleSided(document);
    document.setPrinterInfo(QString::fromLatin1(kLetterHalfInch));
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    int jobs = 0;
    prompts.printDialog = [&](QPrinter &printer) {
        PrintToPdf(printer, dir.filePath(QStringLiteral("job%1.pdf").arg(++jobs)));
        return true;
    };

    PrintWindow window(document, renderer, -1, prompts);
    window.show();
    auto *what = window.findChild<QComboBox *>("PrintWhat");
    QStringList items;
    for (int i = 0; i < what->count(); ++i)
        items << what->itemText(i);
    QCOMPARE(items, QStringList({"Print Front Layer", "Print Text Layer", "Print Back Layer", "Print Back Text Layer"}));
    window.findChild<QComboBox *>("Quality")->setCurrentIndex(0); // 540 pixels, text at scale 1

    // Reference renders of each disc come from a LayerJob built on the same document and renderer.
    const LayerJob job = LayerJob::from(document, renderer, -1);
    // Each back layer is paired with its front counterpart, which the printed picture must clearly
    // differ from.
    const struct { int index; Disc disc; Disc otherFace; } cases[] = {
        {2, Disc::Back, Disc::Front},
        {3, Disc::TextBack, Disc::Text},
    };
    for (const auto &c : cases) {
        what->setCurrentIndex(c.index);
        QTest::mouseClick(window.findChild<QPushButton *>("PrintButton"), Qt::LeftButton);
        // jobs is the number of the file the click just wrote.
        const PdfSummary pdf = readPdf(dir.filePath(QStringLiteral("job%1.pdf").arg(jobs)));
        QCOMPARE(pdf.pages, 1);
        QCOMPARE(pdf.imageWidths, QList<int>{540});
        const int offRight = clearlyDifferentPixels(pdf.firstImage, job.renderDisc(c.disc, 540, 1.0f));
        const int offWrong = clearlyDifferentPixels(pdf.firstImage, job.renderDisc(c.otherFace, 540, 1.0f));
        QVERIFY2(offRight >= 0 && offRight < 20 && offWrong > 200,
                 qPrintable(QStringLiteral("%1: %2 pixels off the right render, %3 off the wrong one")
                                .arg(c.index).arg(offRight).arg(offWrong)));
    }
    QCOMPARE(jobs, 2);
    QVERIFY(prompts.messages.isEmpty());

    // Printing straight from the renderer draws the back cover as seen from the back.
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, dir.filePath("direct.pdf"));
    // Loads the half-inch Letter setup, so quality 0 gives the 540 pixels of the reference render.
    LoadPrinterSettings(printer, document.printerInfo());
    QVERIFY(PrintLayer(printer, renderer, Disc::Back, 0, -1));
    const QImage printed = readPdf(dir.filePath("direct.pdf")).firstImage;
    const int offRight = clearlyDifferentPixels(printed, job.renderDisc(Disc::Back, 540, 1.0f));
    QVERIFY2(offRight >= 0 && offRight < 20, qPrintable(QString::number(offRight)));
}

void TestPrintCommand::cancelledPrintDialogPrintsNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    // Sends output to a file, then returns false as a cancel, so no file should appear.
    prompts.printDialog = [&](QPrinter &printer) {
        PrintToPdf(printer, dir.filePath("cancelled.pdf"));
        return false;
    };

    PrintWindow window(document, renderer, -1, prompts);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("PrintButton"), Qt::LeftButton);

    QCOMPARE(prompts.printDialogs, 1);
    QVERIFY(!QFile::exists(dir.filePath("cancelled.pdf")));
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(window.isVisible());

    // The Cancel button, labelled Done, hides the window.
    QTest::mouseClick(window.findChild<QPushButton *>("CancelButton"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

void TestPrintCommand::cancelledDrawingPrintsNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A text layer that takes long to draw at the best quality.
    VolvelleDocument document;
    fillWithManyRows(document);
    document.setPrinterInfo(QString::fromLatin1(kLetterHalfInch));
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    prompts.printDialog = [&](QPrinter &printer) {
        PrintToPdf(printer, dir.filePath("never.pdf"));
        return true;
    };

    PrintWindow window(document, renderer, -1, prompts);
    window.show();
    window.findChild<QComboBox *>("PrintWhat")->setCurrentIndex(1);
    // Quality 3 is 288 dpi: 2160 pixels across the 540-point width.
    window.findChild<QComboBox *>("Quality")->setCurrentIndex(3);
    // pressed must be set by the time the click returns; the test then expects no file and no
    // message.
    CancelWhenProgressShows canceller;
    QTest::mouseClick(window.findChild<QPushButton *>("PrintButton"), Qt::LeftButton);

    QVERIFY(canceller.pressed);
    QVERIFY(!QFile::exists(dir.filePath("never.pdf")));
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(window.isVisible());
}

void TestPrintCommand::printToAFullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("kept.pdf");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old print");
    }
    // A backdrop of noise: a page that does not compress into a few kilobytes.
    QImage noise(300, 300, QImage::Format_RGB32);
    // Pixel values mixed from x and y under different moduli give a picture that compresses
    // poorly.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y * 31) % 241, (x + y * 13) % 239));
    VolvelleDocument document;
    document.setBackdrop(noise, "/nowhere/noise.png");
    LayerRenderer renderer(document);

    // Files may grow to a few kilobytes only, as on a full disk. (Done in
    // this process: a forked child of a GUI process may deadlock.)
    ScopedFileSizeLimit limit(4096);
    QVERIFY(limit.ok());
    bool printed = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        PrintToPdf(printer, path);
        printed = PrintLayer(printer, renderer, Disc::Front, 3, -1);
    }
    limit.lift();
    QVERIFY(!printed);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old print"));
    // Nothing else is left in the folder, so no partial or temporary file remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.pdf"});

    // Without the limit the same print is a whole, readable file.
    QPrinter printer(QPrinter::HighResolution);
    PrintToPdf(printer, path);
    QVERIFY(PrintLayer(printer, renderer, Disc::Front, 3, -1));
    QCOMPARE(readPdf(path).pages, 1);
    // Shows this print really is larger than the 4096-byte limit, so the earlier failure came from
    // the limit.
    QVERIFY(QFileInfo(path).size() > 4096);
}

void TestPrintCommand::failedPrintIsReportedAndWindowStays()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folders on this path do not exist, so the job cannot be written.
    const QString unwritable = dir.filePath("no/such/folder/job.pdf");
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    prompts.printDialog = [&](QPrinter &printer) {
        PrintToPdf(printer, unwritable);
        return true;
    };

    PrintWindow window(document, renderer, -1, prompts);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("PrintButton"), Qt::LeftButton);

    // The message names the path that failed, and the window stays open.
    QCOMPARE(prompts.messages, QStringList{"Could not print to " + unwritable});
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestPrintCommand)
#include "test_printcommand.moc"
