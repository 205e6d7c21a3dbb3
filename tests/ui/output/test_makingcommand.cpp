/*
 * Tests the making commands RunExportForMaking and RunPrintSheet end to end, scripting
 * MakingDialog instead of a person. MakingPrompts passes the command's dialog to onDialog, answers
 * the fit question as scripted and records the folder each save chooser opened in, while
 * ScriptedOutputPrompts supplies file names, print dialog answers and the list of messages shown.
 * A typical test fills a document, runs a command with a lambda that sets fields by object name
 * and presses Export, then checks the written SVG, PDF or PNG bytes, the messages, and the
 * settings stored in the document's printer info. QSettings is pointed at a temporary folder and
 * cleared before each test, so no test starts from what an earlier one left there.
 */
#include "OutputTestSupport.h"

#include "core/document/VolvelleDocument.h"
#include "core/undo/DocumentHistory.h"
#include "core/document/PageSetup.h"
#include "ui/output/MakingCommand.h"
#include "ui/output/MakingDialog.h"
#include "support/ScopedFileSizeLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// The output prompts with our own dialogs filled in and confirmed by a script.
class MakingPrompts : public ScriptedOutputPrompts
{
public:
    // By default every dialog is rejected, so a command run without a script closes its dialog
    // without exporting.
    std::function<int(QDialog &)> onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    // The command's dialog goes to the script, whose return value stands in for the dialog's
    // result.
    int execDialog(QDialog &dialog) override { return onDialog(dialog); }

    // The fit question: recorded and answered as scripted.
    QStringList questions;
    // The default yes lets an export go on past the fit question; setting it to no stops the
    // command there.
    QString answer = QStringLiteral("yes");
    QString askYesOrNo(QWidget *, const QString &question) override
    {
        questions << question;
        return answer;
    }

    QStringList folders; // where each save chooser opened
    QString chooseSaveFileIn(QWidget *parent, const QString &folder, const QString &typeName,
                             const QString &defaultName) override
    {
        folders << folder;
        // Forwards to the base chooser, which hands out the scripted save answers in order, after
        // noting the folder.
        return chooseSaveFile(parent, typeName, defaultName);
    }
};

// Fills the dialog's fields and presses Export; the dialog's own answer.
int fillAndExport(QDialog &dialog, int format, int layer, const QString &diameter, const QString &page,
                  bool outlines)
{
    // Format indexes in these tests are 0 for SVG, 1 for PDF and 2 for PNG; layer 0 is the front
    // disc, 1 the text disc, and the last entry the sheet with every disc.
    dialog.findChild<QComboBox *>("Format")->setCurrentIndex(format);
    dialog.findChild<QComboBox *>("Layer")->setCurrentIndex(layer);
    dialog.findChild<QLineEdit *>("Diameter")->setText(diameter);
    // setCurrentText on the page combo selects the item with that name, so page names must match
    // an offered entry.
    dialog.findChild<QComboBox *>("Page")->setCurrentText(page);
    dialog.findChild<QCheckBox *>("Outlines")->setChecked(outlines);
    dialog.findChild<QPushButton *>("ExportButton")->click();
    // result() tells whether that press accepted the dialog; a press the dialog refuses leaves it
    // Rejected, which several tests check.
    return dialog.result();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so checks such as startsWith simply
    // fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}



} // namespace

class TestMakingCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every QSettings object made later in this process uses the temporary folder, which lives
        // as long as the test object.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    // Clearing before each test keeps remembered choices from one test out of the next;
    // dialogRemembersWhatWasMadeLast depends on starting empty.
    void init() { QSettings().clear(); }

    void exportWritesTheFileAndKeepsTheSettings();
    void dialogRemembersWhatWasMadeLast();
    void typedExtensionPicksTheFormatAndPagesAreNamed();
    void fitQuestionUsesTheDiameterConfirmedInTheDialog();
    void discTooLargeForThePageIsRefusedInTheDialog();
    void dialogStartsFromTheDocumentsSettings();
    void badDiameterIsReportedAndNothingChanges();
    void sheetPictureTooLargeIsRefusedWithItsRange();
    void unwritableFileIsReported();
    void printSheetPrintsAtTheSettingsPage();
    void printSheetToAFullDiskKeepsTheOldFile();
    void cancelledExportWritesNothing_data();
    void cancelledExportWritesNothing();
    void cancelledPrintSheetPrintsNothing();
    void doubleSidedWheelOffersItsBackAndTheSheetsSides();

private:
    QTemporaryDir settingsDir_;
};

void TestMakingCommand::exportWritesTheFileAndKeepsTheSettings()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    document.setModified(false);
    MakingPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("wheel.svg"));
    prompts.saveAnswers << path;
    // An SVG of the text disc at 4in on Letter, with text drawn as outlines.
    prompts.onDialog = [](QDialog &dialog) {
        return fillAndExport(dialog, 0, 1, QStringLiteral("4in"), QStringLiteral("Letter"), true);
    };

    QVERIFY(RunExportForMaking(nullptr, document, prompts, history));
    QCOMPARE(prompts.saveRequests.size(), 1);
    // Every format is offered, the chosen one first.
    QCOMPARE(prompts.saveRequests[0].first, QStringLiteral("image/svg+xml;application/pdf;image/png"));
    QCOMPARE(prompts.saveRequests[0].second, QStringLiteral("Volvelle.svg"));
    const QByteArray svg = readAll(path);
    // 4in is 101.6mm; adding the 8 mm ring on each side gives 117.6mm.
    QVERIFY(svg.contains("width=\"117.6mm\"")); // the text disc, with its ring
    QVERIFY(!svg.contains("<text")); // text as outlines
    QVERIFY(prompts.messages.isEmpty());

    // Storing the confirmed settings in the document marks it modified, although the export itself
    // changes nothing else.
    QVERIFY(document.modified());
    const MakingSettings kept = MakingSettingsFromText(document.printerInfo());
    QCOMPARE(kept.diameter.text(), QStringLiteral("4in"));
    QCOMPARE(kept.pageName, QStringLiteral("Letter"));
    QVERIFY(kept.textAsOutlines);

    // The new settings are one step: undone, the document is as it was saved.
    QCOMPARE(history.undoCaption(), QStringLiteral("Undo Making Settings"));
    history.undo();
    QVERIFY(!document.modified());
    // After undo, the printer info parses back to default MakingSettings, which is what the saved
    // document had.
    QCOMPARE(MakingSettingsFromText(document.printerInfo()), MakingSettings());
}

void TestMakingCommand::dialogRemembersWhatWasMadeLast()
{
    QTemporaryDir dir;
    // The made subfolder is where the moon's export goes, so the chooser's later folder can be
    // told apart from the document's.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("made")));
    VolvelleDocument moon, sun, untitled;
    moon.setTheFile(dir.filePath(QStringLiteral("Moon.vol")));
    sun.setTheFile(dir.filePath(QStringLiteral("Sun.vol")));
    DocumentHistory moonHistory(moon), sunHistory(sun);
    fillWithText(moon);
    fillWithText(sun);

    // What the dialog opens with, and closes without exporting.
    struct Opened
    {
        // Each field stays -1 until look has seen a dialog.
        int format = -1, layer = -1, pixels = -1;
    } opened;
    MakingPrompts prompts;
    // look records what the dialog opened with, then rejects it so nothing is exported.
    const auto look = [&](QDialog &dialog) {
        opened = {dialog.findChild<QComboBox *>("Format")->currentIndex(),
                  dialog.findChild<QComboBox *>("Layer")->currentIndex(),
                  dialog.findChild<QSpinBox *>("Pixels")->value()};
        return int(QDialog::Rejected);
    };

    prompts.onDialog = look;
    RunExportForMaking(nullptr, moon, prompts, moonHistory);
    QCOMPARE(opened.format, 0); // SVG, front disc, 2048 pixels at first
    QCOMPARE(opened.layer, 0);
    QCOMPARE(opened.pixels, 2048);

    // The moon is made as a PNG of the text disc, 600 pixels, into made/.
    prompts.onDialog = [](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("Pixels")->setValue(600);
        return fillAndExport(dialog, 2, 1, QStringLiteral("100mm"), QStringLiteral("A4"), false);
    };
    prompts.saveAnswers << dir.filePath(QStringLiteral("made/Moon.png"));
    // The command returns true once the file is written.
    QVERIFY(RunExportForMaking(nullptr, moon, prompts, moonHistory));
    QCOMPARE(prompts.folders.last(), dir.path()); // at first, the document's own folder

    // The sun, never made, opens with the last choice anywhere; once made as
    // a PDF sheet, the moon still opens with its own.
    prompts.onDialog = look;
    RunExportForMaking(nullptr, sun, prompts, sunHistory);
    QCOMPARE(opened.format, 2);
    QCOMPARE(opened.layer, 1);
    QCOMPARE(opened.pixels, 600);
    prompts.onDialog = [](QDialog &dialog) {
        return fillAndExport(dialog, 1, 2, QStringLiteral("80mm"), QStringLiteral("A4"), false);
    };
    prompts.saveAnswers << dir.filePath(QStringLiteral("Sun.pdf"));
    QVERIFY(RunExportForMaking(nullptr, sun, prompts, sunHistory));

    // Records what the moon's dialog opens with, then exports with that same format and layer.
    prompts.onDialog = [&](QDialog &dialog) {
        look(dialog);
        return fillAndExport(dialog, opened.format, opened.layer, QStringLiteral("100mm"), QStringLiteral("A4"), false);
    };
    prompts.saveAnswers << QString(); // opens the chooser, then cancels
    RunExportForMaking(nullptr, moon, prompts, moonHistory);
    QCOMPARE(opened.format, 2);
    QCOMPARE(opened.layer, 1);
    QCOMPARE(opened.pixels, 600);
    // The chooser now opens in made/, the folder of the moon's last export, not the document's own
    // folder.
    QCOMPARE(prompts.folders.last(), dir.filePath(QStringLiteral("made")));
    // A document never saved gets the last choice made anywhere.
    prompts.onDialog = look;
    DocumentHistory untitledHistory(untitled);
    RunExportForMaking(nullptr, untitled, prompts, untitledHistory);
    // An untitled document gets the sun's PDF sheet, format 1 and layer 2, the most recent choice
    // on any document.
    QCOMPARE(opened.format, 1);
    QCOMPARE(opened.layer, 2);
}

void TestMakingCommand::typedExtensionPicksTheFormatAndPagesAreNamed()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    MakingPrompts prompts;
    // The format says SVG, the name typed says PDF: a PDF it is.
    prompts.onDialog = [](QDialog &dialog) {
        return fillAndExport(dialog, 0, 2, QStringLiteral("150mm"), QStringLiteral("A4"), false);
    };
    prompts.saveAnswers << dir.filePath(QStringLiteral("wheel.pdf"));
    QString summary;
    // The optional last argument receives a one-line summary of what was written.
    QVERIFY(RunExportForMaking(nullptr, document, prompts, history, &summary));
    QVERIFY(readAll(dir.filePath(QStringLiteral("wheel.pdf"))).startsWith("%PDF"));
    // The summary separates the file name and the page count with an em dash.
    QCOMPARE(summary, QStringLiteral("Wrote wheel.pdf \u2014 2 pages"));

    // A sheet picture of two pages is two files, one a page.
    prompts.saveAnswers << dir.filePath(QStringLiteral("wheel.png"));
    // onDialog still selects SVG; the typed .png name wins again, and the sheet's two pages become
    // two numbered files.
    QVERIFY(RunExportForMaking(nullptr, document, prompts, history, &summary));
    // For several files the summary names the first and the last.
    QCOMPARE(summary, QStringLiteral("Wrote wheel-1.png to wheel-2.png \u2014 2 pages"));
    // entryList sorts by name by default, which fixes the order compared here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("wheel-1.png"), QStringLiteral("wheel-2.png"), QStringLiteral("wheel.pdf")}));
    QImage page;
    QVERIFY(page.load(dir.filePath(QStringLiteral("wheel-2.png"))));
    // The page picture carries a resolution, not only pixels.
    QVERIFY(page.dotsPerMeterX() > 0);
}

void TestMakingCommand::fitQuestionUsesTheDiameterConfirmedInTheDialog()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document); // eight wide letters at 12 points
    MakingSettings stored;
    // ParseLength fills the diameter from text; 400mm is where the stored settings' cells fit.
    ParseLength(QStringLiteral("400mm"), stored.diameter); // where they fit
    stored.pageName = QStringLiteral("A3");
    // An empty string is the printer info to merge into, so only these settings are stored.
    document.setPrinterInfo(MakingSettingsIntoText(QString(), stored));
    MakingPrompts prompts;
    prompts.answer = QStringLiteral("no");
    prompts.onDialog = [](QDialog &dialog) {
        return fillAndExport(dialog, 0, 0, QStringLiteral("60mm"), QStringLiteral("A4"), false);
    };
    prompts.saveAnswers << dir.filePath(QStringLiteral("small.svg"));
    // Answering no to the fit question makes the command return false before any save chooser
    // opens.
    QVERIFY(!RunExportForMaking(nullptr, document, prompts, history));
    QCOMPARE(prompts.questions.size(), 1);
    // The question is worded for the 60mm confirmed in the dialog, not the stored 400mm.
    QVERIFY2(prompts.questions[0].startsWith(QStringLiteral("3 cells do not fit")), qPrintable(prompts.questions[0]));
    QVERIFY(prompts.saveRequests.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());

    // Back at a diameter where they fit, nothing is asked.
    prompts.onDialog = [](QDialog &dialog) {
        return fillAndExport(dialog, 0, 0, QStringLiteral("400mm"), QStringLiteral("A3"), false);
    };
    // The save answer left unused by the refused run is consumed here, and no new question is
    // asked.
    QVERIFY(RunExportForMaking(nullptr, document, prompts, history));
    QCOMPARE(prompts.questions.size(), 1);
}

void TestMakingCommand::discTooLargeForThePageIsRefusedInTheDialog()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    MakingPrompts prompts;
    int first = -1;
    prompts.onDialog = [&](QDialog &dialog) {
        // The first press asks for 250mm on A4, which the dialog refuses.
        first = fillAndExport(dialog, 1, 2, QStringLiteral("250mm"), QStringLiteral("A4"), false);
        // Told why, the person picks a larger page in the same dialog.
        dialog.findChild<QComboBox *>("Page")->setCurrentText(QStringLiteral("A3"));
        dialog.findChild<QPushButton *>("ExportButton")->click();
        return dialog.result();
    };
    prompts.saveAnswers << dir.filePath(QStringLiteral("big.pdf"));
    QVERIFY(RunExportForMaking(nullptr, document, prompts, history));
    // The refused press left the dialog Rejected, yet the dialog stayed open for the second press.
    QCOMPARE(first, int(QDialog::Rejected));
    // The message names the diameter, the ring, the page and the largest diameter that fits, here
    // 184mm on A4.
    QCOMPARE(prompts.messages, QStringList{QStringLiteral("A disc of 250mm with its 8 mm ring does not fit on A4; the largest "
                                                          "that fits is 184mm. Choose a larger page or a smaller diameter.")});
    // The page stored is the one finally accepted, A3, not the refused A4.
    QCOMPARE(MakingSettingsFromText(document.printerInfo()).pageName, QStringLiteral("A3"));
    QVERIFY(readAll(dir.filePath(QStringLiteral("big.pdf"))).startsWith("%PDF"));
}

void TestMakingCommand::dialogStartsFromTheDocumentsSettings()
{
    MakingSettings settings;
    ParseLength(QStringLiteral("12cm"), settings.diameter);
    settings.pageName = QStringLiteral("A3");
    settings.textAsOutlines = true;
    MakingPrompts prompts;
    // Built directly from settings, the dialog shows them in its fields without running a command.
    MakingDialog dialog(settings, prompts);
    QCOMPARE(dialog.findChild<QLineEdit *>("Diameter")->text(), QStringLiteral("12cm"));
    QCOMPARE(dialog.findChild<QComboBox *>("Page")->currentText(), QStringLiteral("A3"));
    QVERIFY(dialog.findChild<QCheckBox *>("Outlines")->isChecked());
    auto *pixels = dialog.findChild<QSpinBox *>("Pixels");
    QCOMPARE(pixels->minimum(), 32);
    // The picture size here ranges from 32 to 8192 pixels, wider than the export dialog's 32 to
    // 2048.
    QCOMPARE(pixels->maximum(), 8192);
}

void TestMakingCommand::badDiameterIsReportedAndNothingChanges()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    document.setModified(false);
    const QString before = document.printerInfo();
    MakingPrompts prompts;
    prompts.saveAnswers << dir.filePath(QStringLiteral("wheel.pdf"));
    int answer = -1;
    prompts.onDialog = [&answer](QDialog &dialog) {
        // The bad diameter is refused with a message, leaving the dialog Rejected; the script then
        // gives up.
        answer = fillAndExport(dialog, 1, 0, QStringLiteral("ten inches"), QStringLiteral("A4"), false);
        return int(QDialog::Rejected); // the person gives up
    };
    QVERIFY(!RunExportForMaking(nullptr, document, prompts, history));
    QCOMPARE(answer, int(QDialog::Rejected));
    QCOMPARE(prompts.messages, QStringList{"The diameter must be a length such as 120mm, 12cm or 4.5in"});
    QVERIFY(prompts.saveRequests.isEmpty());
    // A refused dialog stores no settings, so the document stays unmodified and its printer info
    // is unchanged.
    QVERIFY(!document.modified());
    QCOMPARE(document.printerInfo(), before);
}

void TestMakingCommand::unwritableFileIsReported()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    MakingPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("no-such-folder/wheel.png"));
    prompts.saveAnswers << path;
    prompts.onDialog = [](QDialog &dialog) {
        return fillAndExport(dialog, 2, 0, QStringLiteral("100mm"), QStringLiteral("A4"), false);
    };
    QVERIFY(!RunExportForMaking(nullptr, document, prompts, history));
    QCOMPARE(prompts.messages, QStringList{"Could not create or write to the output file " + path + ": No such file or directory"});
    // The failed write leaves no file at the path.
    QVERIFY(!QFile::exists(path));

    // A full disk (a real short write) keeps the old file as it was.
    const QString kept = dir.filePath(QStringLiteral("kept.png"));
    QFile old(kept);
    // The old file holds the 9 bytes compared at the end.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old wheel") == 9);
    old.close();
    prompts.messages.clear();
    prompts.saveAnswers << kept;
    {
        // While the limit object exists, writes beyond 4096 bytes fail; the PNG of the disc is
        // larger than that.
        ScopedFileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        QVERIFY(!RunExportForMaking(nullptr, document, prompts, history));
    }
    // The message carries the system's error text for an oversized file instead of a missing
    // folder.
    QCOMPARE(prompts.messages, QStringList{"Could not create or write to the output file " + kept + ": File too large"});
    QCOMPARE(readAll(kept), QByteArray("old wheel"));
    // Apart from the old file, nothing is left in the folder, not even a partly written file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.png")});
}

void TestMakingCommand::printSheetPrintsAtTheSettingsPage()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    MakingSettings settings;
    ParseLength(QStringLiteral("80mm"), settings.diameter);
    settings.pageName = QStringLiteral("Letter");
    // MakingSettingsIntoText merges the settings into the document's existing printer info.
    document.setPrinterInfo(MakingSettingsIntoText(document.printerInfo(), settings));
    MakingPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPageSize offered;
    // The script sees the printer before accepting: it records the page size offered and redirects
    // the output to a PDF file.
    prompts.printDialog = [&](QPrinter &printer) {
        offered = printer.pageLayout().pageSize();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };
    QVERIFY(RunPrintSheet(nullptr, document, prompts));
    QCOMPARE(offered.id(), QPageSize::Letter);
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    // The settings' Letter page is 8.5in wide, 612 points.
    QVERIFY(pdf.contains("/MediaBox [0 0 612"));

    // Paper chosen in the print dialog wins over the settings' page.
    QFile::remove(path);
    prompts.printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A3));
        return true;
    };
    QVERIFY(RunPrintSheet(nullptr, document, prompts));
    // An A3 page is 297mm wide, 842 points, so the page chosen in the print dialog was used.
    QVERIFY(readAll(path).contains("/MediaBox [0 0 842"));

    // Paper too small for the discs: refused, naming the largest that fits, nothing printed.
    QFile::remove(path);
    prompts.printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A6));
        return true;
    };
    QVERIFY(!RunPrintSheet(nullptr, document, prompts));
    QVERIFY(!QFile::exists(path));
    // One message, and no file is written when the page is too small.
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].startsWith(QStringLiteral("A disc of 80mm with its 8 mm ring does not fit on a ")),
             qPrintable(prompts.messages[0]));

    // A cancelled print dialog makes the command return false and prints nothing.
    prompts.printDialog = [](QPrinter &) { return false; };
    QVERIFY(!RunPrintSheet(nullptr, document, prompts));
    QVERIFY(!QFile::exists(path));
}

void TestMakingCommand::printSheetToAFullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    fillWithText(document);
    MakingPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        // Leaving the scope closes the file, so "old sheet" is on disk before printing starts.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old sheet");
    }
    prompts.printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };

    // Files may grow to a few kilobytes only, as on a full disk. (Done in
    // this process: a forked child of a GUI process may deadlock.)
    ScopedFileSizeLimit limit(4096);
    QVERIFY(limit.ok());
    const bool printed = RunPrintSheet(nullptr, document, prompts);
    // Lifted right after the run, so the checks and the second print below run without the limit.
    limit.lift();
    QVERIFY(!printed);
    // Printing reports one generic message rather than the file error text used by exports.
    QCOMPARE(prompts.messages, QStringList{QStringLiteral("The sheet could not be printed")});
    QCOMPARE(readAll(path), QByteArray("old sheet"));
    // The old sheet survives byte for byte, and no extra file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("sheet.pdf")});

    // Without the limit the same sheet is written whole, and is larger than the limit was.
    QVERIFY(RunPrintSheet(nullptr, document, prompts));
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    // Larger than 4096 bytes proves the limit was really smaller than the sheet being printed.
    QVERIFY(pdf.size() > 4096);
}

void TestMakingCommand::sheetPictureTooLargeIsRefusedWithItsRange()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithText(document);
    MakingPrompts prompts;
    prompts.saveAnswers << dir.filePath(QStringLiteral("sheet.png"));
    int answer = -1;
    double widest = 0;
    prompts.onDialog = [&](QDialog &dialog) {
        auto *width = dialog.findChild<QDoubleSpinBox *>("CustomWidth");
        // The custom width offers at most 2000.
        widest = width->maximum();
        width->setValue(200);
        dialog.findChild<QDoubleSpinBox *>("CustomHeight")->setValue(2000);
        // A 200 by 2000 custom page at 8192 pixels across would be 8192 x 81920, ten times as tall
        // as wide.
        dialog.findChild<QSpinBox *>("Pixels")->setValue(8192);
        // A PNG sheet 8192 pixels wide on a page 10 times as tall.
        answer = fillAndExport(dialog, 2, 2, QStringLiteral("40mm"), QStringLiteral("Custom"), false);
        return int(QDialog::Rejected);
    };
    QVERIFY(!RunExportForMaking(nullptr, document, prompts, history));
    QCOMPARE(widest, 2000.0);
    QCOMPARE(answer, int(QDialog::Rejected));
    QCOMPARE(prompts.messages.size(), 1);
    // The message gives both the size asked for and the 8192-pixel limit.
    QVERIFY2(prompts.messages.first().contains(QStringLiteral("8192 x 81920 pixels"))
                 && prompts.messages.first().contains(QStringLiteral("at most 8192 pixels")),
             qPrintable(prompts.messages.first()));
    QVERIFY(prompts.saveRequests.isEmpty());
}

void TestMakingCommand::cancelledExportWritesNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("layer");
    QTest::newRow("SVG sheet") << 0 << 2;
    QTest::newRow("PDF sheet") << 1 << 2;
    // Each row pairs a format with a layer: the sheet as SVG and PDF, and the text disc as PNG.
    QTest::newRow("PNG text disc") << 2 << 1;
}

void TestMakingCommand::cancelledExportWritesNothing()
{
    QFETCH(int, format);
    QFETCH(int, layer);
    QTemporaryDir dir;
    VolvelleDocument document;
    DocumentHistory history(document);
    fillWithManyRows(document);
    MakingPrompts prompts;
    // No extension is typed, so the format comes from the dialog.
    prompts.saveAnswers << dir.filePath(QStringLiteral("never"));
    prompts.onDialog = [&](QDialog &dialog) {
        // The largest pixel size, outlines and the many-row document make this the heaviest export
        // tested here.
        dialog.findChild<QSpinBox *>("Pixels")->setValue(8192);
        return fillAndExport(dialog, format, layer, QStringLiteral("250mm"), QStringLiteral("A3"), true);
    };

    // The canceller presses Cancel in the progress window as soon as it shows.
    CancelWhenProgressShows canceller;
    QVERIFY(!RunExportForMaking(nullptr, document, prompts, history));
    QVERIFY(canceller.pressed);
    QVERIFY(prompts.messages.isEmpty());
    // A cancelled export is not reported and leaves nothing in the folder.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestMakingCommand::cancelledPrintSheetPrintsNothing()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    fillWithManyRows(document);
    MakingSettings settings;
    ParseLength(QStringLiteral("250mm"), settings.diameter);
    settings.pageName = QStringLiteral("A3");
    settings.textAsOutlines = true;
    // The settings put the heavy many-row sheet on A3 with outlines, so the print shows progress
    // to cancel.
    document.setPrinterInfo(MakingSettingsIntoText(document.printerInfo(), settings));
    MakingPrompts prompts;
    const QString path = dir.filePath(QStringLiteral("never.pdf"));
    prompts.printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    };

    CancelWhenProgressShows canceller;
    QVERIFY(!RunPrintSheet(nullptr, document, prompts));
    QVERIFY(canceller.pressed);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestMakingCommand::doubleSidedWheelOffersItsBackAndTheSheetsSides()
{
    QTemporaryDir dir;
    VolvelleDocument document;
    document.setTheFile(dir.filePath(QStringLiteral("Wheel.vol")));
    DocumentHistory history(document);
    fillWithText(document);
    MakingPrompts prompts;

    // What the dialog offers, and closes without exporting.
    QStringList layers;
    bool sidesShown = false, sidesEnabled = false;
    int sides = -1;
    MadeLayer layer = MadeLayer::Front;
    // look records the layer entries, the current layer, and the state of the sides combo, then
    // rejects.
    const auto look = [&](QDialog &dialog) {
        auto *combo = dialog.findChild<QComboBox *>("Layer");
        layers.clear();
        for (int i = 0; i < combo->count(); ++i)
            layers << combo->itemText(i);
        layer = MadeLayer(combo->currentData().toInt());
        auto *sidesBox = dialog.findChild<QComboBox *>("Sides");
        // The dialog is never shown, so isVisibleTo relative to the dialog is used instead of
        // isVisible, which would always be false.
        sidesShown = sidesBox->isVisibleTo(&dialog);
        sidesEnabled = sidesBox->isEnabled();
        sides = sidesBox->currentIndex();
        return int(QDialog::Rejected);
    };
    prompts.onDialog = look;
    RunExportForMaking(nullptr, document, prompts, history);
    QCOMPARE(layers.size(), 3); // a front-only wheel: as ever, no sides to choose
    QVERIFY(!sidesShown);

    DocumentContents contents = document.contents();
    contents.headings << QStringLiteral("Back");
    contents.boxes.push_back(contents.boxes.front());
    contents.boxes.back().face = Face::Back;
    // A heading plus a copy of the first box moved to the back face make the wheel double-sided;
    // the null image is passed as the second argument.
    document.replaceContents(contents, QImage());
    RunExportForMaking(nullptr, document, prompts, history);
    // With a back face the layer list grows to five entries, the sheet now last at index 4.
    QCOMPARE(layers, QStringList({"Front disc", "Text disc", "Back disc", "Back of the text disc",
                                  "Sheet with every disc"}));
    QVERIFY(sidesShown);
    QVERIFY(!sidesEnabled); // the front disc alone has no sides to choose
    QCOMPARE(sides, 0);     // two-sided unless asked

    // A one-sided PDF sheet: two pages at 80 mm, every piece face up.
    const QString path = dir.filePath(QStringLiteral("cut.pdf"));
    prompts.saveAnswers << path;
    prompts.onDialog = [](QDialog &dialog) {
        // Sides index 1 asks for one side; format 1 and layer 4 make it a PDF of the sheet.
        dialog.findChild<QComboBox *>("Sides")->setCurrentIndex(1);
        return fillAndExport(dialog, 1, 4, QStringLiteral("80mm"), QStringLiteral("A4"), false);
    };
    QVERIFY(RunExportForMaking(nullptr, document, prompts, history));
    // The pattern matches page objects but not the /Pages tree, which [^s] skips.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    // One-sided, the sheet at 80mm takes two pages.
    QCOMPARE(QString::fromLatin1(readAll(path)).count(page), 2);
    prompts.onDialog = look;
    RunExportForMaking(nullptr, document, prompts, history);
    QCOMPARE(layer, MadeLayer::Sheet);
    QVERIFY(sidesEnabled);
    QCOMPARE(sides, 1); // remembered

    // Print Sheet follows the sides last chosen: one-sided, then two-sided.
    // (Whether long-edge duplex is asked for shows only with a printer that
    // can print on both sides.)
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    prompts.printDialog = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    // Print Sheet takes the one-sided choice remembered from the last export: two pages.
    QVERIFY(RunPrintSheet(nullptr, document, prompts));
    QCOMPARE(QString::fromLatin1(readAll(printed)).count(page), 2);
    prompts.saveAnswers << path;
    prompts.onDialog = [](QDialog &dialog) {
        dialog.findChild<QComboBox *>("Sides")->setCurrentIndex(0);
        return fillAndExport(dialog, 1, 4, QStringLiteral("80mm"), QStringLiteral("A4"), false);
    };
    QVERIFY(RunExportForMaking(nullptr, document, prompts, history));
    // Two-sided, the same sheet takes three pages, and printing then follows with three as well.
    QCOMPARE(QString::fromLatin1(readAll(path)).count(page), 3);
    QVERIFY(RunPrintSheet(nullptr, document, prompts));
    QCOMPARE(QString::fromLatin1(readAll(printed)).count(page), 3);
}

// QTEST_MAIN supplies main; the moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestMakingCommand)
#include "test_makingcommand.moc"
