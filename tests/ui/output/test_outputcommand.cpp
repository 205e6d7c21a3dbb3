/*
 * Tests the backdrop-import and page-setup commands, with scripted prompts standing in for the
 * real dialogs. Each test builds a fresh VolvelleDocument with a DocumentHistory and queues file
 * answers or a dialog lambda on ScriptedOutputPrompts. It then runs RunImportBackdrop or
 * RunPageSetup and checks the document's backdrop, printer info and modified flag, along with what
 * the prompts recorded. The failure and cancel cases check that the earlier state is kept and the
 * flag stays clear. The last test saves and reopens a file to show the page setup is kept.
 */
#include "OutputTestSupport.h"
#include "ui/app/FileTypes.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/undo/DocumentHistory.h"
#include "ui/output/ExportDialog.h"
#include "core/render/LayerRenderer.h"
#include "ui/output/OutputCommand.h"
#include "core/render/OutputRules.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Saves a solid-coloured picture and returns its path, or an empty string if saving fails;
// QImage::save picks the format from the extension, so "first.bmp" becomes a BMP and "second.jpg"
// a JPEG.
QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    return picture.save(path) ? path : QString();
}

// The result of PageLayoutFromText is ignored, so the caller gets whatever layout it left behind;
// tests compare it with isEquivalentTo.
QPageLayout layoutOf(const QString &printerInfo)
{
    QPageLayout layout;
    PageLayoutFromText(printerInfo, layout);
    return layout;
}

} // namespace

class TestOutputCommand : public QObject
{
    Q_OBJECT

private slots:
    void importedBackdropReplacesTheLastAndMarksModified();
    void unreadablePictureKeepsEverything_data();
    void unreadablePictureKeepsEverything();
    void cancelledImportChangesNothing();
    void confirmedPageSetupIsStoredAndOfferedAgain();
    void cancelledPageSetupChangesNothing();
    void pageSetupSurvivesSavingAndOpening();
};

void TestOutputCommand::importedBackdropReplacesTheLastAndMarksModified()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = writePicture(dir, "first.bmp", QSize(640, 480), Qt::green);
    const QString second = writePicture(dir, "second.jpg", QSize(300, 200), Qt::blue);
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    VolvelleDocument document;
    DocumentHistory history(document);
    ScriptedOutputPrompts prompts;
    // Answers are used in order: the first import opens first and the second opens second, as the
    // size checks below show.
    prompts.openAnswers = {first, second};

    QVERIFY(RunImportBackdrop(nullptr, document, prompts, history));
    QCOMPARE(prompts.openRequests.first(),
             QStringList({"image/gif", "image/jpeg", "image/png", "image/tiff", "image/x-bmp", "image/x-pict"}));
    // Every type offered is one the chooser shows by its extension, PNG too.
    for (const QString &type : prompts.openRequests.first())
        QVERIFY2(!FileTypes::nameFilter(type).isEmpty(), qPrintable(type));
    QCOMPARE(document.backimage().size(), QSize(640, 480));
    QCOMPARE(document.backdropPath(), first);
    QVERIFY(document.modified());
    {
        // Scoped so the renderer and dialog are gone before the second import; the export dialog's
        // NPixels field is expected to show the backdrop height, 480 for a 640x480 picture.
        LayerRenderer renderer(document);
        ExportDialog dialog(document, renderer, -1, prompts);
        QCOMPARE(dialog.findChild<QLineEdit *>("NPixels")->text(), QStringLiteral("480"));
    }

    // Cleared first, so the check after the second import shows that the import itself set the
    // flag.
    document.setModified(false);
    QVERIFY(RunImportBackdrop(nullptr, document, prompts, history));
    QCOMPARE(document.backimage().size(), QSize(300, 200));
    QCOMPARE(document.backdropPath(), second);
    QVERIFY(document.modified());
    // Neither successful import showed a message.
    QVERIFY(prompts.messages.isEmpty());
}

void TestOutputCommand::unreadablePictureKeepsEverything_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Each row must fail to load: text under a picture extension, 600 zero bytes named as PICT,
    // and an empty BMP.
    QTest::newRow("text named jpg") << "notes.jpg" << QByteArray("not a picture at all\n");
    QTest::newRow("pict") << "art.pict" << QByteArray(600, '\0');
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray();
}

void TestOutputCommand::unreadablePictureKeepsEverything()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile bad(dir.filePath(name));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(content);
    bad.close();
    const QString previous = writePicture(dir, "previous.bmp", QSize(50, 40), Qt::magenta);

    VolvelleDocument document;
    DocumentHistory history(document);
    ScriptedOutputPrompts prompts;
    // The first answer loads a good picture so there is a backdrop to keep; the second answer is
    // the bad file.
    prompts.openAnswers = {previous, bad.fileName()};
    QVERIFY(RunImportBackdrop(nullptr, document, prompts, history));
    // Reset so the failed import can be shown not to set the flag.
    document.setModified(false);

    QVERIFY(!RunImportBackdrop(nullptr, document, prompts, history));
    QCOMPARE(prompts.messages, QStringList{"Could not open the picture file " + bad.fileName()});
    QCOMPARE(document.backdropPath(), previous);
    QCOMPARE(document.backimage().size(), QSize(50, 40));
    // The pixel check shows the magenta picture itself was kept, not just one of the same size.
    QCOMPARE(document.backimage().pixelColor(0, 0), QColor(Qt::magenta));
    QVERIFY(!document.modified());
}

void TestOutputCommand::cancelledImportChangesNothing()
{
    VolvelleDocument document;
    DocumentHistory history(document);
    ScriptedOutputPrompts prompts; // no answers: the open dialog is cancelled
    QVERIFY(!RunImportBackdrop(nullptr, document, prompts, history));
    // The chooser was still asked once, even though it returned nothing.
    QCOMPARE(prompts.openRequests.size(), 1);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(document.backimage().isNull());
    QVERIFY(document.backdropPath().isEmpty());
    QVERIFY(!document.modified());
}

void TestOutputCommand::confirmedPageSetupIsStoredAndOfferedAgain()
{
    VolvelleDocument document;
    DocumentHistory history(document);
    // Settings from elsewhere that this program cannot read: the dialog gets
    // the printer's defaults instead.
    document.setPrinterInfo(QStringLiteral("@ByteArray(\\x0\\x1 printer settings)"));
    document.setModified(false);
    // Built from a fresh high-resolution printer; the offered layout is compared by equivalence,
    // not exact equality.
    const QPageLayout defaults = QPrinter(QPrinter::HighResolution).pageLayout();

    const QPageLayout chosen(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(20, 30, 40, 50),
                             QPageLayout::Point);
    QList<QPageLayout> offered;
    ScriptedOutputPrompts prompts;
    // Captures by reference, so offered grows over both runs; returning true confirms the dialog
    // after it applies chosen.
    prompts.pageSetupDialog = [&](QPrinter &printer) {
        offered << printer.pageLayout();
        printer.setPageLayout(chosen);
        return true;
    };

    QVERIFY(RunPageSetup(nullptr, document, prompts, history));
    QVERIFY(offered[0].isEquivalentTo(defaults));
    // The stored printer info must parse back to a layout equivalent to the one chosen.
    QVERIFY(layoutOf(document.printerInfo()).isEquivalentTo(chosen));
    QVERIFY(document.modified());

    // The next page setup starts from what the document keeps; confirming it
    // unchanged still counts as a change to save.
    document.setModified(false);
    QVERIFY(RunPageSetup(nullptr, document, prompts, history));
    QCOMPARE(offered[1].pageSize().id(), QPageSize::A4);
    QCOMPARE(offered[1].orientation(), QPageLayout::Landscape);
    QCOMPARE(offered[1].margins(QPageLayout::Point), QMarginsF(20, 30, 40, 50));
    QVERIFY(document.modified());
}

void TestOutputCommand::cancelledPageSetupChangesNothing()
{
    VolvelleDocument document;
    DocumentHistory history(document);
    // Compared later as exact text, so a cancelled dialog must not rewrite it even in an
    // equivalent form.
    const QString kept = QStringLiteral("orbiscribe-page;size=Letter;orientation=portrait;margins=36,36,36,36");
    document.setPrinterInfo(kept);
    document.setModified(false);

    ScriptedOutputPrompts prompts;
    prompts.pageSetupDialog = [](QPrinter &printer) {
        printer.setPageOrientation(QPageLayout::Landscape); // changed, then cancelled
        return false;
    };
    QVERIFY(!RunPageSetup(nullptr, document, prompts, history));
    // The dialog was shown exactly once before the cancel.
    QCOMPARE(prompts.pageSetupDialogs, 1);
    QCOMPARE(document.printerInfo(), kept);
    QVERIFY(!document.modified());
}

void TestOutputCommand::pageSetupSurvivesSavingAndOpening()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    const QPageLayout chosen(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
                             QPageLayout::Point);
    ScriptedOutputPrompts prompts;
    prompts.pageSetupDialog = [&](QPrinter &printer) {
        printer.setPageLayout(chosen);
        return true;
    };
    QVERIFY(RunPageSetup(nullptr, document, prompts, history));
    const QString path = dir.filePath("page.vol");
    // The document's contents are saved to a .vol file in the temporary folder.
    QCOMPARE(VolvelleFile::save(document.contents(), path).status, VolvelleFile::SaveStatus::Saved);

    // Opened against a fresh document's contents; the page setup is read back through
    // LoadPrinterSettings into a new printer.
    const VolvelleFile::OpenResult opened = VolvelleFile::open(path, VolvelleDocument().contents());
    QCOMPARE(opened.status, VolvelleFile::OpenStatus::Opened);
    QPrinter printer(QPrinter::HighResolution);
    LoadPrinterSettings(printer, opened.contents.printerInfo);
    QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::Letter);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
}

QTEST_MAIN(TestOutputCommand)
#include "test_outputcommand.moc"
