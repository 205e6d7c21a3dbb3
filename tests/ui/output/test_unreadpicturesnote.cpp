// The window's exports tell which pictures were drawn as "?".
#include "OutputTestSupport.h"

#include "core/document/VolvelleDocument.h"
#include "core/render/LayerRenderer.h"
#include "core/undo/DocumentHistory.h"
#include "ui/output/ExportDialog.h"
#include "ui/output/MakingCommand.h"
#include "ui/output/PrintWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A saved document with a picture column: one picture beside it, one outside
// its folder, one missing.
struct PictureDocument
{
    // folder holds the document and star.png; beside is a separate temporary folder, so
    // private.png lies outside the document's folder even though the file exists.
    QTemporaryDir folder;
    QTemporaryDir beside;
    VolvelleDocument document;

    PictureDocument()
    {
        QImage blue(8, 8, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        blue.save(folder.filePath("star.png"));
        blue.save(beside.filePath("private.png"));
        Box box = Box::newBox();
        box.boxpictureflag = true;
        document.setBox(0, box);
        document.setCell(0, 0, "star.png");
        // Rows 1 and 2 are appended after the first: an absolute path into beside, then moon.png,
        // which is never written.
        for (const QString &name : {beside.filePath("private.png"), QStringLiteral("moon.png")}) {
            document.insertEmptyRow(document.rows());
            document.setCell(document.rows() - 1, 0, name);
        }
        document.setTheFile(folder.filePath("wheel.vol"));
    }

    // Only the two unread pictures appear, each quoted with its reason, in the order of their
    // rows; star.png is read and left out.
    QString expectedNote() const
    {
        return "These pictures could not be read and are drawn as \"?\":\n\"" + beside.filePath("private.png")
               + "\": outside the document's folder\n\"moon.png\": no such file";
    }
};

class MakingPrompts : public ScriptedOutputPrompts
{
public:
    // By default every dialog is rejected; a test replaces onDialog to work the dialog's own
    // widgets, and execDialog returns whatever that script returns.
    std::function<int(QDialog &)> onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    int execDialog(QDialog &dialog) override { return onDialog(dialog); }
};

} // namespace

class TestUnreadPicturesNote : public QObject
{
    Q_OBJECT

private slots:
    void exportVolvelleTellsForTheTextLayerOnly();
    void exportForMakingTellsForTheTextDisc();
    void printingTellsForTheTextDisc();
};

void TestUnreadPicturesNote::exportVolvelleTellsForTheTextLayerOnly()
{
    PictureDocument wheel;
    QVERIFY(wheel.folder.isValid() && wheel.beside.isValid());
    LayerRenderer renderer(wheel.document);
    ScriptedOutputPrompts prompts;
    // One save answer per export click below, the front picture's path first, then the text
    // layer's.
    prompts.saveAnswers = {wheel.folder.filePath("front.jpg"), wheel.folder.filePath("text.jpg")};
    ExportDialog dialog(wheel.document, renderer, -1, prompts);
    dialog.show();
    auto *what = dialog.findChild<QComboBox *>("ExportWhat");
    auto *exportButton = dialog.findChild<QPushButton *>("ExportButton");

    // The first click exports with ExportWhat at its starting entry and must raise no message;
    // after switching to index 1 it must give exactly the note while the dialog stays open.
    exportButton->click();
    QVERIFY(QFile::exists(wheel.folder.filePath("front.jpg")));
    QVERIFY(prompts.messages.isEmpty());

    what->setCurrentIndex(1);
    exportButton->click();
    QVERIFY(QFile::exists(wheel.folder.filePath("text.jpg")));
    QCOMPARE(prompts.messages, QStringList{wheel.expectedNote()});
    QVERIFY(dialog.isVisible());
}

void TestUnreadPicturesNote::exportForMakingTellsForTheTextDisc()
{
    PictureDocument wheel;
    QVERIFY(wheel.folder.isValid() && wheel.beside.isValid());
    DocumentHistory history(wheel.document);
    MakingPrompts prompts;
    const QString path = wheel.folder.filePath("text.svg");
    prompts.saveAnswers = {path};
    // The script picks Format entry 0 and Layer entry 1, clicks Export, and returns the dialog's
    // result, so RunExportForMaking learns whether it was accepted.
    prompts.onDialog = [](QDialog &dialog) {
        dialog.findChild<QComboBox *>("Format")->setCurrentIndex(0);
        dialog.findChild<QComboBox *>("Layer")->setCurrentIndex(1);
        dialog.findChild<QPushButton *>("ExportButton")->click();
        return dialog.result();
    };
    QVERIFY(RunExportForMaking(nullptr, wheel.document, prompts, history));
    QVERIFY(QFile::exists(path));
    QCOMPARE(prompts.messages, QStringList{wheel.expectedNote()});
}

void TestUnreadPicturesNote::printingTellsForTheTextDisc()
{
    PictureDocument wheel;
    QVERIFY(wheel.folder.isValid() && wheel.beside.isValid());
    LayerRenderer renderer(wheel.document);
    MakingPrompts prompts;
    int jobs = 0;
    // Each print is answered by printing to a new PDF, numbered in call order, so job1 to job3
    // show which of the three runs printed.
    prompts.printDialog = [&](QPrinter &printer) {
        PrintToPdf(printer, wheel.folder.filePath(QStringLiteral("job%1.pdf").arg(++jobs)));
        return true;
    };

    // Print: the front layer draws no cells, the text layer does.
    PrintWindow window(wheel.document, renderer, -1, prompts);
    window.show();
    auto *print = window.findChild<QPushButton *>("PrintButton");
    print->click();
    QVERIFY(QFile::exists(wheel.folder.filePath("job1.pdf")));
    QVERIFY(prompts.messages.isEmpty());
    window.findChild<QComboBox *>("PrintWhat")->setCurrentIndex(1);
    print->click();
    QVERIFY(QFile::exists(wheel.folder.filePath("job2.pdf")));
    QCOMPARE(prompts.messages, QStringList{wheel.expectedNote()});

    // Print Sheet holds the text disc.
    prompts.messages.clear();
    // With the messages cleared, the note compared below can only come from Print Sheet, which
    // goes through the same printDialog answer and writes job3.pdf.
    QVERIFY(RunPrintSheet(nullptr, wheel.document, prompts));
    QVERIFY(QFile::exists(wheel.folder.filePath("job3.pdf")));
    QCOMPARE(prompts.messages, QStringList{wheel.expectedNote()});
}

QTEST_MAIN(TestUnreadPicturesNote)
#include "test_unreadpicturesnote.moc"
