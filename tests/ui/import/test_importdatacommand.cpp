/*
 * Checks importing a delimited text file into a document, and exporting one as CSV, by calling
 * runImportData and runExportData. A local ScriptedPrompts returns preset paths and answers,
 * records every question and message, and lets each test act on the import dialog through
 * onDialog. Every test builds its own VolvelleDocument with a DocumentHistory on it. The failure
 * cases compare snapshot strings taken before and after, and check curbox and the marked column
 * where they were set. All fixtures are written into one temporary folder shared by the tests.
 */
#include "ui/import/ImportDataCommand.h"
#include "ui/import/ExportDataCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/undo/DocumentHistory.h"
#include "ui/prompts/Prompts.h"
#include "support/DialogButtons.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <functional>

namespace {

// Answers every question from a script and records what was asked.
class ScriptedPrompts : public Prompts
{
public:
    // Paths handed back by the open and save choosers; openCancelled leaves openPath unset and
    // expects neither a dialog nor a message.
    QString openPath;
    QString savePath;
    QString saveType;
    QString saveDefault;
    // Returned for every yes-or-no question; tests that expect no question leave the default and
    // check that questions stays empty.
    QString answer = QStringLiteral("yes");
    std::function<void(QDialog &)> onDialog;

    QStringList messages;
    QStringList questions;
    QStringList typesAsked;
    int dialogsShown = 0;

    void showMessage(QWidget *, const QString &text) override { messages << text; }
    QString askYesOrNo(QWidget *, const QString &question) override
    {
        questions << question;
        return answer;
    }
    QString askFor(QWidget *, const QString &) override { return QString(); }
    QString chooseOpenFile(QWidget *, const QStringList &typeNames) override
    {
        typesAsked = typeNames;
        return openPath;
    }
    QString chooseSaveFile(QWidget *, const QString &typeName, const QString &defaultName) override
    {
        saveType = typeName;
        saveDefault = defaultName;
        return savePath;
    }
    bool runPrintDialog(QWidget *, QPrinter &) override { return false; }
    bool runPageSetupDialog(QWidget *, QPrinter &) override { return false; }
    // Shows the dialog without a modal loop so onDialog can press its buttons, then returns
    // whatever result those buttons or the close left on it; the count lets tests prove whether
    // the dialog appeared.
    int execDialog(QDialog &dialog) override
    {
        ++dialogsShown;
        dialog.show();
        if (onDialog)
            onDialog(dialog);
        return dialog.result();
    }
};

// Everything the file would hold, as text, to tell whether anything changed.
QString snapshot(const VolvelleDocument &doc)
{
    // Joins the headings, each row, every box's eight fields, the backdrop path, the printer info
    // and the modified flag, so two snapshots match only when none of these differ.
    QStringList parts;
    const DocumentContents contents = doc.contents();
    parts << contents.headings.join('|');
    for (const QStringList &row : contents.rows)
        parts << row.join('|');
    for (const Box &box : contents.boxes)
        parts << QString("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(box.boxx).arg(box.boxy).arg(box.boxdx).arg(box.boxdy).arg(box.boxorientation)
                     .arg(box.boxtextfont).arg(box.boxtextsize).arg(box.boxpictureflag);
    parts << contents.backdropPath << contents.printerInfo << QString::number(doc.modified());
    return parts.join('\n');
}

// Adds four columns H1 to H4 after the existing one, adds a second row with text in its last cell,
// and clears the modified flag, so a two-column import has columns to drop and a snapshot would
// catch lost text.
void fiveColumns(VolvelleDocument &doc)
{
    for (int c = 1; c < 5; ++c)
        doc.appendColumn(QString("H%1").arg(c), Box::newBox());
    doc.insertEmptyRow(1);
    doc.setCell(1, 4, "kept?");
    doc.setModified(false);
}

} // namespace

class TestImportDataCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importIntoNewDocument();
    void declinedQuestionChangesNothing_data();
    void declinedQuestionChangesNothing();
    void yesDropsColumnsAndSelection();
    void cancelledOrClosedDialogChangesNothing_data();
    void cancelledOrClosedDialogChangesNothing();
    void openCancelled();
    void unreadableFile_data();
    void unreadableFile();
    void calendarOfSpreadsheetLines();
    void exportThenImportGivesTheSameTable();
    void exportThatCannotBeWrittenSaysSo();

private:
    QString writeFile(const QByteArray &bytes);

    // One folder for the whole test object; init only confirms that it exists, and writeFile
    // reuses data.txt, truncating it each time.
    QTemporaryDir dir;
};

void TestImportDataCommand::init()
{
    QVERIFY(dir.isValid());
}

QString TestImportDataCommand::writeFile(const QByteArray &bytes)
{
    const QString path = dir.filePath("data.txt");
    QFile file(path);
    // A fixture that cannot be written stops the run, since every later check would test the wrong
    // input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

void TestImportDataCommand::importIntoNewDocument()
{
    VolvelleDocument doc;
    DocumentHistory history(doc);
    int curbox = 0;
    ScriptedPrompts prompts;
    // Tab-separated, CRLF line ends, a Latin-1 byte.
    prompts.openPath = writeFile("day\tmonth\tplace\r\n1\tjan\tM\xfcnchen\r\n2\tfeb\tParis\r\n");
    bool tabsGuessed = false;
    bool headingsGuessed = false;
    // The dialog's guesses are read before Import is pressed: tab separation and a heading line
    // are expected for this file.
    prompts.onDialog = [&](QDialog &dialog) {
        tabsGuessed = dialog.findChild<QRadioButton *>("UseTabs")->isChecked();
        headingsGuessed = dialog.findChild<QCheckBox *>("HasHeaders")->isChecked();
        PressButton(dialog, "ImportButton");
    };

    QVERIFY(runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(prompts.typesAsked, QStringList{"text/plain"});
    QVERIFY(tabsGuessed);
    QVERIFY(headingsGuessed);
    // The new document has fewer columns than the data, so nothing is dropped and no question is
    // asked.
    QVERIFY(prompts.questions.isEmpty());
    QCOMPARE(doc.columns(), 3);
    QCOMPARE(int(doc.boxes().size()), 3);
    QCOMPARE(doc.rows(), 2);
    QCOMPARE(doc.heading(2), QString("place"));
    QCOMPARE(doc.cell(0, 2), QString::fromUtf8("München"));
    QCOMPARE(doc.cell(1, 0), QString("2"));
    QCOMPARE(curbox, 0);
    QVERIFY(doc.modified());
}

void TestImportDataCommand::declinedQuestionChangesNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("no") << "no";
    QTest::newRow("Cancel") << "Cancel";
}

// Two data columns against five raise the drop-columns question; 'no' or 'Cancel' must leave the
// contents, the modified flag, curbox and the marked column as they were.
void TestImportDataCommand::declinedQuestionChangesNothing()
{
    QFETCH(QString, answer);
    VolvelleDocument doc;
    DocumentHistory history(doc);
    fiveColumns(doc);
    doc.setMarkedColumn(4);
    int curbox = 4;
    const QString before = snapshot(doc);
    ScriptedPrompts prompts;
    prompts.openPath = writeFile("a,b\n1,2\n");
    prompts.answer = answer;
    prompts.onDialog = [](QDialog &dialog) { PressButton(dialog, "ImportButton"); };

    QVERIFY(!runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(prompts.questions,
             QStringList{"The dataset has fewer columns than the current volvelle, do you want do delete "
                         "the extra ones?"});
    QCOMPARE(snapshot(doc), before);
    QCOMPARE(curbox, 4);
    QCOMPARE(doc.markedColumn(), 4);
}

// With 'YES', in any letter case, the columns beyond the file's two go. Column 1 keeps its heading
// H1 because both lines become rows, and curbox and the mark, which pointed at the dropped column
// 4, fall to -1.
void TestImportDataCommand::yesDropsColumnsAndSelection()
{
    VolvelleDocument doc;
    DocumentHistory history(doc);
    fiveColumns(doc);
    doc.setMarkedColumn(4);
    int curbox = 4;
    ScriptedPrompts prompts;
    prompts.openPath = writeFile("x,y\nz,w\n");
    prompts.answer = "YES";
    prompts.onDialog = [](QDialog &dialog) { PressButton(dialog, "ImportButton"); };

    QVERIFY(runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(prompts.questions.size(), 1);
    QCOMPARE(doc.columns(), 2);
    QCOMPARE(doc.heading(1), QString("H1"));
    QCOMPARE(doc.rows(), 2);
    QCOMPARE(curbox, -1);
    QCOMPARE(doc.markedColumn(), -1);
    QVERIFY(doc.modified());
}

// Each row ends without an import: Cancel, the close box, or Import pressed with nothing to read;
// the literal row unchecks spreadsheet quoting first.
void TestImportDataCommand::cancelledOrClosedDialogChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("Cancel button") << "cancel" << QByteArray("a,b,c\n");
    QTest::newRow("close box") << "close" << QByteArray("a,b,c\n");
    QTest::newRow("only empty lines") << "import" << QByteArray("\r\n\n\r");
    QTest::newRow("nothing to read by the literal rules") << "literal" << QByteArray("\na,b,c\n");
    QTest::newRow("empty file") << "import" << QByteArray();
}

void TestImportDataCommand::cancelledOrClosedDialogChangesNothing()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, file);
    VolvelleDocument doc;
    DocumentHistory history(doc);
    fiveColumns(doc);
    int curbox = 2;
    const QString before = snapshot(doc);
    ScriptedPrompts prompts;
    prompts.openPath = writeFile(file);
    prompts.onDialog = [how](QDialog &dialog) {
        if (how == "cancel")
            PressButton(dialog, "CancelButotn");
        else if (how == "close")
            dialog.close();
        else if (how == "literal")
            dialog.findChild<QCheckBox *>("SpreadsheetQuoting")->setChecked(false);
        if (how == "import" || how == "literal")
            PressButton(dialog, "ImportButton");
    };

    // In every case the dialog appears once and no column question follows.
    QVERIFY(!runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(prompts.dialogsShown, 1);
    QVERIFY(prompts.questions.isEmpty());
    QCOMPARE(snapshot(doc), before);
    QCOMPARE(curbox, 2);
}

// openPath is left empty, so the chooser returns nothing and the command stops before any dialog
// or message.
void TestImportDataCommand::openCancelled()
{
    VolvelleDocument doc;
    DocumentHistory history(doc);
    int curbox = 0;
    ScriptedPrompts prompts;
    QVERIFY(!runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(prompts.dialogsShown, 0);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!doc.modified());
}

void TestImportDataCommand::unreadableFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.txt";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a pipe") << "pipe"; // reading it would never end
}

// The folder and the pipe are made only once because the temporary folder is shared across rows;
// each unreadable path must give one message naming its absolute path, and no dialog.
void TestImportDataCommand::unreadableFile()
{
    QFETCH(QString, name);
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    if (!QFileInfo::exists(dir.filePath("pipe")))
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    VolvelleDocument doc;
    DocumentHistory history(doc);
    int curbox = 0;
    const QString before = snapshot(doc);
    ScriptedPrompts prompts;
    prompts.openPath = dir.filePath(name);

    QVERIFY(!runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(prompts.messages, QStringList{"Could not read the file " + QFileInfo(prompts.openPath).absoluteFilePath()});
    QCOMPARE(prompts.dialogsShown, 0);
    QCOMPARE(snapshot(doc), before);
}

void TestImportDataCommand::calendarOfSpreadsheetLines()
{
    // A year as a spreadsheet writes it: a mark, semicolons, quoted fields.
    QByteArray csv("\xef\xbb\xbf" "Date;Day;Note\r\n");
    const QDate start(2028, 1, 1);
    // January fills rows 0 to 30, so row 31 is the first day of the second month and holds its
    // quoted note, row 59 is the leap day, and row 365 is the last day, with day-of-year 366.
    for (int d = 0; d < 366; ++d) {
        const QDate date = start.addDays(d);
        // On each month's first day the third field is quoted because it holds a semicolon, with
        // doubled quotes around the month name; on other days it is empty.
        csv += date.toString(Qt::ISODate).toUtf8() + ';' + QByteArray::number(date.dayOfYear()) + ';'
               + (date.day() == 1 ? "\"First; of \"\"" + date.toString("MMMM").toUtf8() + "\"\"\"" : "") + "\r\n";
    }
    VolvelleDocument doc;
    DocumentHistory history(doc);
    int curbox = 0;
    ScriptedPrompts prompts;
    prompts.openPath = writeFile(csv);
    prompts.onDialog = [](QDialog &dialog) { PressButton(dialog, "ImportButton"); };
    QVERIFY(runImportData(nullptr, doc, curbox, prompts, history));
    QCOMPARE(doc.columns(), 3);
    QCOMPARE(doc.heading(0), QString("Date"));
    QCOMPARE(doc.rows(), 366);
    QCOMPARE(doc.cell(59, 0), QString("2028-02-29"));
    QCOMPARE(doc.cell(365, 1), QString("366"));
    // Import strips the outer quotes and turns each doubled quote into one.
    QCOMPARE(doc.cell(31, 2), QString("First; of \"February\""));
    QCOMPARE(doc.cell(32, 2), QString());
}

// The headings and cells carry commas, quotes, a line break, empty fields, non-ASCII text and edge
// spaces; after an export and an import with headings on, every one must match.
void TestImportDataCommand::exportThenImportGivesTheSameTable()
{
    VolvelleDocument doc;
    // Binding the document to wheel.vol makes the export offer wheel.csv.
    doc.setTheFile(dir.filePath("wheel.vol"));
    DocumentContents contents = doc.contents();
    contents.headings = {"Name, full", "Note", ""};
    contents.boxes.assign(3, Box::newBox());
    contents.rows = {{"Smith, John", "said \"hi\"\nthen left", ""},
                     {"", "", ""},
                     {QString::fromUtf8("Zürich"), QString::fromUtf8("東京 😀"), " 7 "}};
    doc.replaceContents(contents, QImage());
    ScriptedPrompts prompts;
    prompts.savePath = dir.filePath("out.csv");
    QVERIFY(runExportData(nullptr, doc, prompts));
    QCOMPARE(prompts.saveType, QString("text/csv"));
    QCOMPARE(prompts.saveDefault, QString("wheel.csv"));
    QVERIFY(prompts.messages.isEmpty());

    VolvelleDocument fresh;
    DocumentHistory history(fresh);
    fresh.resetToNew();
    int curbox = 0;
    prompts.openPath = prompts.savePath;
    prompts.onDialog = [](QDialog &dialog) {
        dialog.findChild<QCheckBox *>("HasHeaders")->setChecked(true);
        PressButton(dialog, "ImportButton");
    };
    QVERIFY(runImportData(nullptr, fresh, curbox, prompts, history));
    QCOMPARE(fresh.columns(), doc.columns());
    QCOMPARE(fresh.rows(), doc.rows());
    for (int k = 0; k < doc.columns(); ++k) {
        QCOMPARE(fresh.heading(k), doc.heading(k));
        for (int r = 0; r < doc.rows(); ++r)
            QCOMPARE(fresh.cell(r, k), doc.cell(r, k));
    }
}

// An untitled document offers Volvelle.csv, and a path in a missing folder gives one error naming
// that path and leaves no file behind.
void TestImportDataCommand::exportThatCannotBeWrittenSaysSo()
{
    VolvelleDocument doc;
    doc.resetToNew();
    ScriptedPrompts prompts;
    prompts.savePath = dir.filePath("no such folder/out.csv");
    QVERIFY(!runExportData(nullptr, doc, prompts));
    QCOMPARE(prompts.saveDefault, QString("Volvelle.csv"));
    QCOMPARE(prompts.messages, QStringList{"Could not create or write to the output file " + prompts.savePath});
    QVERIFY(!QFileInfo::exists(prompts.savePath));

    prompts.messages.clear();
    prompts.savePath.clear(); // the file chooser cancelled
    QVERIFY(!runExportData(nullptr, doc, prompts));
    QVERIFY(prompts.messages.isEmpty());
}

QTEST_MAIN(TestImportDataCommand)
#include "test_importdatacommand.moc"
