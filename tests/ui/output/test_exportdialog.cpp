/*
 * Drives the export dialog through its widgets, found by object name, with ScriptedOutputPrompts
 * supplying save answers and recording every save request and message. Each test builds a
 * VolvelleDocument, a LayerRenderer over it and an ExportDialog over both. It then sets the size
 * field and the layer combo and presses Export, Return, Done or Escape. Results are checked in
 * three places: what the prompts recorded, the image files written into a QTemporaryDir, and a
 * pixel comparison against the renderer's own output for the expected setting and for a wrong one.
 */
#include "OutputTestSupport.h"

#include "core/document/VolvelleDocument.h"
#include "ui/output/ExportDialog.h"
#include "core/render/LayerJob.h"
#include "core/render/LayerRenderer.h"

#include <QApplication>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// QtTest runs each private slot as a test in declaration order; a slot ending in _data supplies
// the rows that the slot of the same name fetches with QFETCH.
class TestExportDialog : public QObject
{
    Q_OBJECT

private slots:
    void startsAtFiveHundredOrTheBackdropsSmallerSide();
    void exportsTwiceWithoutClosing();
    void exportedLayerAndTextScale_data();
    void exportedLayerAndTextScale();
    void doubleSidedOffersAndExportsTheBackLayers_data();
    void doubleSidedOffersAndExportsTheBackLayers();
    void refusesSizesOutsideTheRange_data();
    void refusesSizesOutsideTheRange();
    void cancelledSaveWritesNothing();
    void cancelledDrawingWritesNothing();
    void unwritableFileIsReportedAndDialogStays();
    void doneAndEscapeClose();
};

// The starting size is 500 without a backdrop; with one it is the backdrop's smaller side, so a
// 1000x800 picture gives 800.
void TestExportDialog::startsAtFiveHundredOrTheBackdropsSmallerSide()
{
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;

    {
        // The inner scope destroys this dialog before the backdrop is set, so the second dialog
        // below is the only one that sees it.
        ExportDialog dialog(document, renderer, -1, prompts);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export Volvelle"));
        QCOMPARE(dialog.size(), QSize(306, 149));
        QCOMPARE(dialog.findChild<QLineEdit *>("NPixels")->text(), QStringLiteral("500"));
        auto *what = dialog.findChild<QComboBox *>("ExportWhat");
        QCOMPARE(what->count(), 2);
        QCOMPARE(what->currentText(), QStringLiteral("Export Front Layer"));
        QCOMPARE(what->itemText(1), QStringLiteral("Export Text Layer"));
        // Only the right-alignment bit is compared, so other alignment flags on the label do not
        // affect the check.
        QCOMPARE(dialog.findChild<QLabel *>("StaticText1")->alignment() & Qt::AlignRight, Qt::AlignRight);
        // The cancel button reads Done, matching the other tests, where an export leaves the
        // dialog open.
        QCOMPARE(dialog.findChild<QPushButton *>("CancelButton")->text(), QStringLiteral("Done"));
        QVERIFY(dialog.findChild<QPushButton *>("ExportButton")->isDefault());
    }

    // Of 1000 and 800, the smaller side is 800, which is the value expected in the size field
    // below.
    QImage backdrop(1000, 800, QImage::Format_RGB32);
    backdrop.fill(Qt::yellow);
    document.setBackdrop(backdrop, QStringLiteral("/pictures/back.jpg"));
    ExportDialog dialog(document, renderer, -1, prompts);
    QCOMPARE(dialog.findChild<QLineEdit *>("NPixels")->text(), QStringLiteral("800"));
}

void TestExportDialog::exportsTwiceWithoutClosing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    fillWithText(document);
    document.setModified(false);
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    // The two answers are handed out in order, one per export, so the first export writes one.jpg
    // and the second writes two.jpg.
    prompts.saveAnswers = {dir.filePath("one.jpg"), dir.filePath("two.jpg")};

    ExportDialog dialog(document, renderer, 0, prompts);
    dialog.show();
    auto *pixels = dialog.findChild<QLineEdit *>("NPixels");

    pixels->setText("64");
    QTest::mouseClick(dialog.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    // A successful export does not close the dialog, so a second export can follow with other
    // settings.
    QVERIFY(dialog.isVisible());

    dialog.findChild<QComboBox *>("ExportWhat")->setCurrentIndex(1);
    // A fractional entry is accepted here, and the image comes out 500 square, so the fraction is
    // dropped rather than refused.
    pixels->setText("500.9");
    // Return in the size field triggers the default Export button, which the first test checks is
    // the default.
    QTest::keyClick(pixels, Qt::Key_Return);
    QVERIFY(dialog.isVisible());

    QCOMPARE(prompts.messages, QStringList());
    QCOMPARE(prompts.saveRequests.size(), 2);
    // Each request pairs the MIME type with a suggested file name that depends on the chosen
    // layer.
    QCOMPARE(prompts.saveRequests[0], qMakePair(QStringLiteral("image/jpeg"), QStringLiteral("frontlayer.jpg")));
    QCOMPARE(prompts.saveRequests[1], qMakePair(QStringLiteral("image/jpeg"), QStringLiteral("textlayer.jpg")));
    QImageReader one(dir.filePath("one.jpg"));
    QCOMPARE(one.format(), QByteArray("jpeg"));
    QCOMPARE(one.size(), QSize(64, 64));
    QCOMPARE(QImageReader(dir.filePath("two.jpg")).size(), QSize(500, 500));
    QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone again
    QVERIFY(!document.modified()); // exporting leaves nothing to save
}

void TestExportDialog::exportedLayerAndTextScale_data()
{
    QTest::addColumn<int>("layer");
    // Row columns: which combo entry to export, an optional backdrop size, the size typed, and the
    // scale the text should be drawn at versus a scale it must not match.
    QTest::addColumn<QSize>("backdrop"); // invalid: none
    QTest::addColumn<int>("pixels");
    QTest::addColumn<float>("rightScale");
    QTest::addColumn<float>("wrongScale"); // for the front layer: 1 means "with copies"

    QTest::newRow("text, no backdrop, 400: nominal") << 1 << QSize() << 400 << 1.0f << 2.0f;
    QTest::newRow("text, no backdrop, 1600: twice") << 1 << QSize() << 1600 << 2.0f << 1.0f;
    QTest::newRow("text, 1000x800 backdrop, 800") << 1 << QSize(1000, 800) << 800 << 0.8f << 1.0f;
    // For the front row the scale columns are not used: the branches below compare against
    // CreateFrontPage without copies (right) and with copies (wrong).
    QTest::newRow("front, no copies") << 0 << QSize(1000, 800) << 800 << 0.0f << 1.0f;
}

void TestExportDialog::exportedLayerAndTextScale()
{
    QFETCH(int, layer);
    QFETCH(QSize, backdrop);
    QFETCH(int, pixels);
    QFETCH(float, rightScale);
    QFETCH(float, wrongScale);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    fillWithText(document);
    // A default QSize is invalid, which is how a row asks for no backdrop.
    if (backdrop.isValid()) {
        QImage picture(backdrop, QImage::Format_RGB32);
        picture.fill(QColor(20, 20, 90)); // dark, so the light grey copies stand out
        document.setBackdrop(picture, dir.filePath("back.bmp"));
    }
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    prompts.saveAnswers = {dir.filePath("layer.jpg")};

    ExportDialog dialog(document, renderer, -1, prompts);
    dialog.show();
    dialog.findChild<QComboBox *>("ExportWhat")->setCurrentIndex(layer);
    dialog.findChild<QLineEdit *>("NPixels")->setText(QString::number(pixels));
    QTest::mouseClick(dialog.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);

    const QImage exported(dir.filePath("layer.jpg"));
    // Whatever the layer or backdrop, the file must be exactly the typed size, square.
    QCOMPARE(exported.size(), QSize(pixels, pixels));
    // The reference images come from the same renderer, so only the chosen scale or copies flag
    // separates the right render from the wrong one.
    const QImage right = layer == 1 ? renderer.CreateTextPage(pixels, rightScale, -1)
                                    : renderer.CreateFrontPage(pixels, false, -1);
    const QImage wrong = layer == 1 ? renderer.CreateTextPage(pixels, wrongScale, -1)
                                    : renderer.CreateFrontPage(pixels, true, -1);
    const int offRight = clearlyDifferentPixels(exported, right);
    const int offWrong = clearlyDifferentPixels(exported, wrong);
    // Fewer than 20 differing pixels allows for the lossy JPEG round trip, while more than 200
    // against the wrong render proves the two renders are really told apart.
    QVERIFY2(offRight < 20 && offWrong > 200,
             qPrintable(QStringLiteral("%1 pixels off the right render, %2 off the wrong one").arg(offRight).arg(offWrong)));
}

void TestExportDialog::doubleSidedOffersAndExportsTheBackLayers_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("disc");
    // Pairing each disc with the matching disc of the other face makes the wrong render as similar
    // as possible, so a face mix-up would be caught.
    QTest::addColumn<int>("otherFace"); // the same kind of disc on the other face

    QTest::newRow("front") << 0 << "Export Front Layer" << "frontlayer.jpg" << int(Disc::Front) << int(Disc::Back);
    QTest::newRow("text") << 1 << "Export Text Layer" << "textlayer.jpg" << int(Disc::Text) << int(Disc::TextBack);
    QTest::newRow("back") << 2 << "Export Back Layer" << "backlayer.jpg" << int(Disc::Back) << int(Disc::Front);
    QTest::newRow("back text") << 3 << "Export Back Text Layer" << "backtextlayer.jpg" << int(Disc::TextBack)
                               << int(Disc::Text);
}

void TestExportDialog::doubleSidedOffersAndExportsTheBackLayers()
{
    QFETCH(int, index);
    QFETCH(QString, item);
    QFETCH(QString, fileName);
    QFETCH(int, disc);
    QFETCH(int, otherFace);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    fillDoubleSided(document);
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    prompts.saveAnswers = {dir.filePath("layer.jpg")};

    ExportDialog dialog(document, renderer, -1, prompts);
    dialog.show();
    auto *what = dialog.findChild<QComboBox *>("ExportWhat");
    // A double-sided document offers four entries instead of two, still starting at the front
    // layer.
    QCOMPARE(what->count(), 4);
    QCOMPARE(what->currentIndex(), 0);
    what->setCurrentIndex(index);
    QCOMPARE(what->currentText(), item);
    dialog.findChild<QLineEdit *>("NPixels")->setText("600");
    QTest::mouseClick(dialog.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);

    QCOMPARE(prompts.messages, QStringList());
    // value(0) yields an empty pair when no save was requested, so a missing request fails the
    // comparison instead of reading out of range.
    QCOMPARE(prompts.saveRequests.value(0).second, fileName);
    const QImage exported(dir.filePath("layer.jpg"));
    // LayerJob::from builds the reference renders from the same document and renderer, each disc
    // drawn at 600 pixels and scale 1.0.
    const LayerJob job = LayerJob::from(document, renderer, -1);
    const int offRight = clearlyDifferentPixels(exported, job.renderDisc(Disc(disc), 600, 1.0f));
    const int offWrong = clearlyDifferentPixels(exported, job.renderDisc(Disc(otherFace), 600, 1.0f));
    // Unlike the previous test, a negative count from clearlyDifferentPixels is also rejected
    // here.
    QVERIFY2(offRight >= 0 && offRight < 20 && offWrong > 200,
             qPrintable(QStringLiteral("%1 pixels off the right render, %2 off the wrong one").arg(offRight).arg(offWrong)));
}

void TestExportDialog::refusesSizesOutsideTheRange_data()
{
    QTest::addColumn<QString>("text");
    // 31 and 2049 sit one step outside each end of the 32 to 2048 range named in the message.
    QTest::newRow("31") << "31";
    QTest::newRow("2049") << "2049";
    QTest::newRow("letters") << "big";
    // A leading blank is refused even though 500 itself is in range.
    QTest::newRow("leading blank") << " 500";
}

void TestExportDialog::refusesSizesOutsideTheRange()
{
    QFETCH(QString, text);

    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    // A save answer is supplied, so an export that slipped past validation would show up as a save
    // request.
    prompts.saveAnswers = {QDir::temp().filePath("never-written.jpg")};

    ExportDialog dialog(document, renderer, -1, prompts);
    dialog.show();
    auto *pixels = dialog.findChild<QLineEdit *>("NPixels");
    pixels->setText(text);
    QTest::mouseClick(dialog.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);

    QCOMPARE(prompts.messages, QStringList{"The image size must be between 32 and 2048 pixels square"});
    QVERIFY(prompts.saveRequests.isEmpty());
    QVERIFY(dialog.isVisible());
    // The refused text is left in the field for the person to correct.
    QCOMPARE(pixels->text(), text);
}

void TestExportDialog::cancelledSaveWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts; // no save answers: every save dialog is cancelled

    ExportDialog dialog(document, renderer, -1, prompts);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);

    // The chooser is asked exactly once; cancelling it is neither reported as an error nor closes
    // the dialog.
    QCOMPARE(prompts.saveRequests.size(), 1);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(dialog.isVisible());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestExportDialog::cancelledDrawingWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A text layer that takes long to draw: many rows of text in large boxes.
    VolvelleDocument document;
    fillWithManyRows(document);
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    prompts.saveAnswers = {dir.filePath("never.jpg")};

    ExportDialog dialog(document, renderer, -1, prompts);
    dialog.show();
    dialog.findChild<QComboBox *>("ExportWhat")->setCurrentIndex(1);
    // 2048 is the largest size allowed, which makes this many-row text layer the slowest export
    // available here.
    dialog.findChild<QLineEdit *>("NPixels")->setText("2048");
    // Cancel is pressed as soon as the progress window shows.
    CancelWhenProgressShows canceller;
    QTest::mouseClick(dialog.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);

    // The flag proves the progress window did appear and its Cancel was pressed before drawing
    // finished.
    QVERIFY(canceller.pressed);
    // A cancelled drawing is not reported as an error, and no partial file is left behind.
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(dialog.isVisible());
}

void TestExportDialog::unwritableFileIsReportedAndDialogStays()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The nested folders do not exist, so the file cannot be created.
    const QString unwritable = dir.filePath("no/such/folder/frontlayer.jpg");
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;
    // The second answer serves the retry after the failure.
    prompts.saveAnswers = {unwritable, dir.filePath("after.jpg")};

    ExportDialog dialog(document, renderer, -1, prompts);
    dialog.show();
    auto *exportButton = dialog.findChild<QPushButton *>("ExportButton");
    QTest::mouseClick(exportButton, Qt::LeftButton);

    // The message joins the path with the system's error text for a missing folder.
    QCOMPARE(prompts.messages, QStringList{"Could not create or write to the output file " + unwritable
                                           + ": No such file or directory"});
    QVERIFY(dialog.isVisible());
    // The busy cursor is restored even when the write fails.
    QVERIFY(!QApplication::overrideCursor());

    // The user can go on and export somewhere that works.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    // Still only the one message from the first attempt, so the retry succeeded silently.
    QCOMPARE(prompts.messages.size(), 1);
    // The retry uses the default 500 size and the front layer, written where the second answer
    // points.
    QCOMPARE(QImageReader(dir.filePath("after.jpg")).size(), QSize(500, 500));
}

// Both ways of closing the dialog hide it without ever asking where to save.
void TestExportDialog::doneAndEscapeClose()
{
    VolvelleDocument document;
    LayerRenderer renderer(document);
    ScriptedOutputPrompts prompts;

    ExportDialog byButton(document, renderer, -1, prompts);
    byButton.show();
    QTest::mouseClick(byButton.findChild<QPushButton *>("CancelButton"), Qt::LeftButton);
    QVERIFY(!byButton.isVisible());

    ExportDialog byKey(document, renderer, -1, prompts);
    byKey.show();
    // Escape pressed in the size field reaches the dialog and closes it like Done.
    QTest::keyClick(byKey.findChild<QLineEdit *>("NPixels"), Qt::Key_Escape);
    QVERIFY(!byKey.isVisible());
    QVERIFY(prompts.saveRequests.isEmpty());
}

// QTEST_MAIN supplies main with the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestExportDialog)
#include "test_exportdialog.moc"
