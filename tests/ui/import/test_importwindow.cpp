/*
 * Drives ImportWindow through Qt Test as a user would. Each test finds child widgets by object
 * name, gives the dialog text, may call GuessSeparator or GuessHeaderLine, clicks or types, and
 * then checks widget geometry and state, the Summary label's wording, and the DataSet that
 * theResult points to. Every slot builds its own dialog, so no state carries from one test to the
 * next. Tests that use the keyboard or mouse first show and activate the dialog, because key and
 * mouse clicks need an exposed, focused window. Where a test reads the result, it sets theResult
 * before the import runs.
 */
#include "ui/import/ImportWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Finds a child by object name and type. findChild returns null both when the name is absent and
// when the type differs, and either case stops the whole run with qFatal instead of letting a test
// dereference null.
template <typename T>
T *control(const ImportWindow &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("control %s missing", name);
    return found;
}

// Names the checked separator buttons in a fixed order, so a test compares against a one-name
// list. An empty list or two names would show the group is not exclusive.
QStringList checkedSeparators(const ImportWindow &dialog)
{
    QStringList on;
    for (const char *name : {"UseCommas", "UseTabs", "UseSpaces", "UseSemicolons"})
        if (control<QRadioButton>(dialog, name)->isChecked())
            on << QLatin1String(name);
    return on;
}

// QVERIFY returns only from this helper, not from the calling test, so a window that never appears
// is recorded as a failure while the caller goes on.
void showAndActivate(ImportWindow &dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

} // namespace

// QTEST_MAIN runs each private slot as one test. A slot ending in _data supplies the rows for the
// slot of the same name without that suffix.
class TestImportWindow : public QObject
{
    Q_OBJECT

private slots:
    void layoutAndInitialState();
    void bottomControlsFollowTheBottomEdge();
    void radioGroupIsExclusive();
    void guessSwitchesTheRadioButton_data();
    void guessSwitchesTheRadioButton();
    void importSplitsWhatIsShown();
    void cancelButtonGivesMinusOne();
    void escapePressesCancel();
    void returnPressesImport();
    void closeBoxLeavesResultUntouched();
    void tabMovesFocus();
    void hugeLineIsShownBounded();
    void largeFileShowsItsStartAndCountsTheRest();
    void quotingCanBeSwitchedOff();
    void headingGuessKeepsTheUsersChoice();
    void longFieldsImportWhole();
};

// Checks the dialog as constructed, without showing it: the title, the fixed size and window
// buttons, each control's geometry and caption, and the defaults of commas, no heading line and
// spreadsheet quoting on.
void TestImportWindow::layoutAndInitialState()
{
    ImportWindow dialog;
    QCOMPARE(dialog.windowTitle(), QString("Import Data"));
    QCOMPARE(dialog.size(), QSize(441, 371));
    QVERIFY(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // 12 points at 72 per inch: the size the positions were laid out for.
    QCOMPARE(dialog.font().pixelSize(), 12);

    QCOMPARE(control<QPlainTextEdit>(dialog, "TheText")->geometry(), QRect(13, 14, 413, 201));
    QCOMPARE(control<QLabel>(dialog, "Summary")->geometry(), QRect(13, 221, 413, 64));
    QCOMPARE(control<QLabel>(dialog, "StaticText1")->geometry(), QRect(20, 291, 100, 20));
    QCOMPARE(control<QLabel>(dialog, "StaticText1")->text(), QString("Separators"));
    // Only each button's top-left corner and caption are fixed. Their widths are checked below
    // only against the next control to the right.
    const struct { const char *name; QPoint place; QString text; } others[] = {
        {"UseCommas", {95, 291}, "Commas"}, {"UseTabs", {181, 291}, "Tabs"},
        {"UseSpaces", {242, 291}, "Spaces"}, {"UseSemicolons", {312, 291}, "Semicolons"},
        {"HasHeaders", {95, 316}, "First Line Is Header Line"}, {"SpreadsheetQuoting", {272, 316}, "Spreadsheet quoting"},
    };
    for (const auto &other : others) {
        const QAbstractButton *button = control<QAbstractButton>(dialog, other.name);
        QCOMPARE(button->pos(), other.place);
        QCOMPARE(button->text(), other.text);
    }
    // No caption runs into the control to its right.
    const QLabel *label = control<QLabel>(dialog, "StaticText1");
    // The caption starts at x 20, and its text advance must end by x 95, where the Commas button
    // begins.
    QVERIFY(20 + label->fontMetrics().horizontalAdvance(label->text()) <= 95);
    QVERIFY(control<QRadioButton>(dialog, "UseCommas")->geometry().right() < 181);
    QVERIFY(control<QRadioButton>(dialog, "UseTabs")->geometry().right() < 242);
    QVERIFY(control<QRadioButton>(dialog, "UseSpaces")->geometry().right() < 312);
    // 13 + 413 is the right edge of the text area, the limit for the last control in each row.
    QVERIFY(control<QRadioButton>(dialog, "UseSemicolons")->geometry().right() < 13 + 413);
    QVERIFY(control<QCheckBox>(dialog, "HasHeaders")->geometry().right() < 272);
    QVERIFY(control<QCheckBox>(dialog, "SpreadsheetQuoting")->geometry().right() < 13 + 413);
    QCOMPARE(control<QPushButton>(dialog, "CancelButotn")->geometry(), QRect(3, 343, 69, 20));
    QCOMPARE(control<QPushButton>(dialog, "CancelButotn")->text(), QString("Cancel"));
    QCOMPARE(control<QPushButton>(dialog, "ImportButton")->geometry(), QRect(357, 343, 69, 20));
    QCOMPARE(control<QPushButton>(dialog, "ImportButton")->text(), QString("Import"));
    // Being the default button lets Return trigger Import from controls that do not use the key
    // themselves, which returnPressesImport relies on.
    QVERIFY(control<QPushButton>(dialog, "ImportButton")->isDefault());

    const QPlainTextEdit *text = control<QPlainTextEdit>(dialog, "TheText");
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!text->isReadOnly());

    QCOMPARE(checkedSeparators(dialog), QStringList{"UseCommas"});
    QVERIFY(!control<QCheckBox>(dialog, "HasHeaders")->isChecked());
    QVERIFY(control<QCheckBox>(dialog, "SpreadsheetQuoting")->isChecked());
}

// Resizing from 441x371 to 600x500 adds 159 to the width and 129 to the height. The text area and
// summary widen by 159, the text area also grows 129 taller, and everything below moves down 129,
// so Cancel goes from y 343 to 472. Import keeps its distance from the right edge, moving from x
// 357 to 516.
void TestImportWindow::bottomControlsFollowTheBottomEdge()
{
    ImportWindow dialog;
    showAndActivate(dialog);
    dialog.resize(600, 500);
    // Once the window is shown, the resize may take effect asynchronously, so the size is polled
    // until it matches.
    QTRY_COMPARE(dialog.size(), QSize(600, 500));
    QCOMPARE(control<QPlainTextEdit>(dialog, "TheText")->geometry(), QRect(13, 14, 572, 330));
    QCOMPARE(control<QLabel>(dialog, "Summary")->geometry(), QRect(13, 350, 572, 64));
    QCOMPARE(control<QLabel>(dialog, "StaticText1")->pos(), QPoint(20, 420));
    QCOMPARE(control<QRadioButton>(dialog, "UseSpaces")->pos(), QPoint(242, 420));
    QCOMPARE(control<QCheckBox>(dialog, "HasHeaders")->pos(), QPoint(95, 445));
    QCOMPARE(control<QPushButton>(dialog, "CancelButotn")->geometry(), QRect(3, 472, 69, 20));
    QCOMPARE(control<QPushButton>(dialog, "ImportButton")->geometry(), QRect(516, 472, 69, 20));
}

void TestImportWindow::radioGroupIsExclusive()
{
    ImportWindow dialog;
    showAndActivate(dialog);
    QTest::mouseClick(control<QRadioButton>(dialog, "UseTabs"), Qt::LeftButton);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseTabs"});
    QTest::mouseClick(control<QRadioButton>(dialog, "UseSemicolons"), Qt::LeftButton);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseSemicolons"});
    QTest::mouseClick(control<QRadioButton>(dialog, "UseSpaces"), Qt::LeftButton);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseSpaces"});
    // Clicking the button that is on keeps it on.
    QTest::mouseClick(control<QRadioButton>(dialog, "UseSpaces"), Qt::LeftButton);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseSpaces"});
}

// Three texts run under both quoting rules, then cases where the rules give different answers. For
// example, "a\tb\tc,d" holds two tabs against one comma and is read as tabs either way.
void TestImportWindow::guessSwitchesTheRadioButton_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("quoting");
    QTest::addColumn<QString>("expected");
    for (const bool quoting : {true, false}) {
        const char *rules = quoting ? "spreadsheet" : "literal";
        QTest::addRow("blanks, %s", rules) << "a b\rc d" << quoting << "UseSpaces";
        QTest::addRow("tabs, %s", rules) << "a\tb\tc,d" << quoting << "UseTabs";
        QTest::addRow("commas, %s", rules) << "a,b,c\r1\t2" << quoting << "UseCommas";
    }
    // The literal count ties to the comma; lines that agree both ways read as
    // a tab file whose text holds a comma.
    QTest::newRow("tie, literal") << "a,b\tc" << false << "UseCommas";
    QTest::newRow("tie, spreadsheet") << "a,b\tc" << true << "UseTabs";
    // With spreadsheet quoting the semicolons win over the decimal commas in "1,5" and "4,25". The
    // next row reads the same text as commas under literal rules.
    QTest::newRow("semicolons with decimal commas") << "x;y\r1,5;2\r3;4,25" << true << "UseSemicolons";
    QTest::newRow("semicolons, literal") << "x;y\r1,5;2\r3;4,25" << false << "UseCommas";
}

// The test first checks a button other than the expected one: tabs when semicolons are expected,
// semicolons otherwise. A guess that leaves the button alone therefore fails.
void TestImportWindow::guessSwitchesTheRadioButton()
{
    QFETCH(QString, text);
    QFETCH(bool, quoting);
    QFETCH(QString, expected);
    ImportWindow dialog;
    control<QCheckBox>(dialog, "SpreadsheetQuoting")->setChecked(quoting);
    control<QRadioButton>(dialog, expected == "UseSemicolons" ? "UseTabs" : "UseSemicolons")->setChecked(true);
    dialog.setText(text);
    dialog.GuessSeparator();
    QCOMPARE(checkedSeparators(dialog), QStringList{expected});
}

// Lines end in CRLF and LF. Separator guessing and the heading box are settled before a line is
// appended by typing, so the import must read the edited text rather than what setText gave.
void TestImportWindow::importSplitsWhatIsShown()
{
    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    // Line feeds of any kind become lines; a non-breaking space is data, not a blank.
    dialog.setText(QString::fromUtf8("name age\r\nann\u00a0b 7\nbob 9"));
    dialog.GuessSeparator();
    showAndActivate(dialog);
    control<QCheckBox>(dialog, "HasHeaders")->setChecked(true);
    // An edit in the text area is what gets imported.
    QPlainTextEdit *text = control<QPlainTextEdit>(dialog, "TheText");
    text->moveCursor(QTextCursor::End);
    text->insertPlainText("\ncy 3");
    QTest::mouseClick(control<QPushButton>(dialog, "ImportButton"), Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // nrows counts the heading line too. The four lines "name age", "ann b 7", "bob 9" and "cy 3"
    // give 4 rows of 2, with hasHeaders marking the first.
    QCOMPARE(result.nrows, 4);
    QCOMPARE(result.ncolumns, 2);
    QVERIFY(result.hasHeaders);
    QCOMPARE(result.data, QStringList({"name", "age", QString::fromUtf8("ann\u00a0b"), "7", "bob", "9",
                                       "cy", "3"}));
}

// Cancel writes -1 to both counts. Closing the window, tested in closeBoxLeavesResultUntouched,
// leaves them at 0.
void TestImportWindow::cancelButtonGivesMinusOne()
{
    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    dialog.setText("a,b");
    showAndActivate(dialog);
    QTest::mouseClick(control<QPushButton>(dialog, "CancelButotn"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(result.nrows, -1);
    QCOMPARE(result.ncolumns, -1);
}

// Escape is tried from the Import button and from the text area, each in a fresh dialog. This
// checks that the text area does not keep the key for itself.
void TestImportWindow::escapePressesCancel()
{
    for (const char *focus : {"ImportButton", "TheText"}) {
        ImportWindow dialog;
        DataSet result;
        dialog.theResult = &result;
        dialog.setText("a,b");
        showAndActivate(dialog);
        QWidget *target = control<QWidget>(dialog, focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY2(!dialog.isVisible(), focus);
        QCOMPARE(result.nrows, -1);
        QCOMPARE(result.ncolumns, -1);
    }
}

// The first block presses Return in whatever widget holds focus on opening, and "a,b\r1,2" gives 2
// rows. The second block presses it in the heading box, and "a,b" gives 1 row.
void TestImportWindow::returnPressesImport()
{
    {
        // Straight after opening, Return imports.
        ImportWindow dialog;
        DataSet result;
        dialog.theResult = &result;
        dialog.setText("a,b\r1,2");
        showAndActivate(dialog);
        QWidget *focused = dialog.focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(result.nrows, 2);
        QCOMPARE(result.ncolumns, 2);
    }
    {
        // From a control that does not take Return itself, the default button does.
        ImportWindow dialog;
        DataSet result;
        dialog.theResult = &result;
        dialog.setText("a,b");
        showAndActivate(dialog);
        QCheckBox *headers = control<QCheckBox>(dialog, "HasHeaders");
        headers->setFocus();
        QTest::keyClick(headers, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(result.nrows, 1);
    }
}

// close() reports Rejected but writes nothing through theResult, so the counts stay 0 and the data
// stays empty.
void TestImportWindow::closeBoxLeavesResultUntouched()
{
    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    dialog.setText("a,b");
    showAndActivate(dialog);
    QVERIFY(dialog.close());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(result.nrows, 0);
    QCOMPARE(result.ncolumns, 0);
    QVERIFY(result.data.isEmpty());
}

// Tab must move focus rather than insert a tab character, so the text stays "a,b".
void TestImportWindow::tabMovesFocus()
{
    ImportWindow dialog;
    dialog.setText("a,b");
    showAndActivate(dialog);
    QPlainTextEdit *text = control<QPlainTextEdit>(dialog, "TheText");
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(text->toPlainText(), QString("a,b"));
    QVERIFY(dialog.focusWidget() != text);
}

void TestImportWindow::hugeLineIsShownBounded()
{
    // The input is one 10 MiB line of x followed by 150 "y,z" lines joined by bare CR, 151 lines
    // in all.
    QString text;
    text.reserve(10 * 1024 * 1024 + 200);
    text.append(QString(10 * 1024 * 1024, u'x'));
    for (int i = 0; i < 150; ++i)
        text.append(QStringLiteral("\ry,z"));

    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    dialog.setText(text);
    dialog.GuessSeparator();
    showAndActivate(dialog);
    const QPlainTextEdit *area = control<QPlainTextEdit>(dialog, "TheText");
    // QPlainTextEdit returns its lines joined by LF, so splitting on LF counts the shown lines
    // whatever line ends the input used.
    const QStringList shown = area->toPlainText().split(u'\n');
    QCOMPARE(shown.size(), 151);
    QCOMPARE(shown.first().size(), qsizetype(ImportWindow::MaxShownLineLength));
    // The display is read-only once a line has been cut short.
    QVERIFY(area->isReadOnly());
    QTest::mouseClick(control<QPushButton>(dialog, "ImportButton"), Qt::LeftButton);
    QCOMPARE(result.nrows, 151);
    // The count is 2 although the first line holds a single field.
    QCOMPARE(result.ncolumns, 2);
    // Shortened on screen only; the cell takes all that a cell can hold, and
    // the dialog said so.
    QCOMPARE(result.data.first(), QString(32767, u'x'));
    QCOMPARE(result.data.last(), QString("z"));
    const QString summary = control<QLabel>(dialog, "Summary")->text();
    QVERIFY2(summary.contains("Long lines are shown cut short.")
                 && summary.contains("Cut short to the 32,767 bytes a cell holds: 1 cell, the first in row 1, column 1."),
             qPrintable(summary));
}

void TestImportWindow::largeFileShowsItsStartAndCountsTheRest()
{
    QStringList lines;
    for (int r = 1; r <= 32767; ++r) {
        QStringList fields;
        for (int k = 1; k <= 20; ++k)
            fields << QString::number(r * 100 + k);
        lines << fields.join(u',');
    }
    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    dialog.setText(lines.join("\r\n") + "\r\n");
    dialog.GuessSeparator();
    dialog.GuessHeaderLine();
    showAndActivate(dialog);
    const QPlainTextEdit *area = control<QPlainTextEdit>(dialog, "TheText");
    // Only MaxShownLines blocks reach the display, while the summary still counts every line.
    QCOMPARE(area->blockCount(), ImportWindow::MaxShownLines);
    QVERIFY(area->isReadOnly());
    QVERIFY(!control<QCheckBox>(dialog, "HasHeaders")->isChecked());
    const QLabel *summary = control<QLabel>(dialog, "Summary");
    QTRY_COMPARE(summary->text(),
                 QString("The first 500 of 32,767 lines are shown. Imports 32,767 rows of 20 columns."));

    // The heading line does not take a row: 32,768 lines still fit.
    dialog.setText("h" + QString(20 - 1, u',') + "\n" + lines.join(u'\n'));
    dialog.GuessHeaderLine();
    QVERIFY(control<QCheckBox>(dialog, "HasHeaders")->isChecked());
    QTRY_VERIFY2(summary->text().endsWith("Imports a heading line and 32,767 rows of 20 columns."),
                 qPrintable(summary->text()));
    // Without it the last line is left out, and the dialog says which.
    QTest::mouseClick(control<QCheckBox>(dialog, "HasHeaders"), Qt::LeftButton);
    QTRY_VERIFY2(summary->text().endsWith(
                     "Imports 32,767 rows of 20 columns. Left out, as a document holds at most 32,767 rows: "
                     "1 line, from line 32,768 on."),
                 qPrintable(summary->text()));
    QTest::mouseClick(control<QPushButton>(dialog, "ImportButton"), Qt::LeftButton);
    QCOMPARE(result.nrows, 32767);
    // Row index 32766 is now input line r = 32766, because the heading took row 1 and r = 32767
    // was left out. Its column 19 is field 20, which holds 32766 * 100 + 20 = 3276620.
    QCOMPARE(result.data.at(qsizetype(32766) * 20 + 19), QString::number(3276620));
}

// The text holds a quoted comma, doubled quotes, and an empty field followed by "0.39".
void TestImportWindow::quotingCanBeSwitchedOff()
{
    const QString text = "\"Smith, John\",42\r\n\"say \"\"hi\"\"\",seven\r\nMercury,,0.39\r\n";
    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    dialog.setText(text);
    dialog.GuessSeparator();
    showAndActivate(dialog);
    QCheckBox *quoting = control<QCheckBox>(dialog, "SpreadsheetQuoting");
    QTest::mouseClick(quoting, Qt::LeftButton);
    QVERIFY(!quoting->isChecked());
    const QLabel *summary = control<QLabel>(dialog, "Summary");
    QTRY_COMPARE(summary->text(), QString("Imports 3 rows of 3 columns. A line ends at its first empty field: fields "
                                          "after it are left out on 1 line, the first being line 3."));
    QTest::mouseClick(control<QPushButton>(dialog, "ImportButton"), Qt::LeftButton);
    QCOMPARE(result.ncolumns, 3);
    QCOMPARE(result.data, (QStringList{"\"Smith", " John\"", "42", "\"say \"\"hi\"\"\"", "seven", "", "Mercury", "", ""}));

    // A second dialog keeps the default spreadsheet quoting. It calls ImportButton_Action without
    // being shown, and the result is compared after that call.
    ImportWindow quoted;
    quoted.theResult = &result;
    quoted.setText(text);
    quoted.GuessSeparator();
    quoted.ImportButton_Action();
    QCOMPARE(result.ncolumns, 3);
    QCOMPARE(result.data, (QStringList{"Smith, John", "42", "", "say \"hi\"", "seven", "", "Mercury", "", "0.39"}));
}

// "Month;Day" over numeric lines makes the guess check the heading box. After the user clears it,
// switching to commas and back to semicolons must not check it again.
void TestImportWindow::headingGuessKeepsTheUsersChoice()
{
    ImportWindow dialog;
    dialog.setText("Month;Day\nJan;1\nFeb;2\n");
    dialog.GuessSeparator();
    dialog.GuessHeaderLine();
    showAndActivate(dialog);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseSemicolons"});
    QCheckBox *headers = control<QCheckBox>(dialog, "HasHeaders");
    QVERIFY(headers->isChecked());
    // Once the user has chosen, a change of separator leaves the box alone.
    QTest::mouseClick(headers, Qt::LeftButton);
    QVERIFY(!headers->isChecked());
    QTest::mouseClick(control<QRadioButton>(dialog, "UseCommas"), Qt::LeftButton);
    QTest::mouseClick(control<QRadioButton>(dialog, "UseSemicolons"), Qt::LeftButton);
    QVERIFY(!headers->isChecked());
}

// One line holds three 6000-character fields, which stay below the 32,767 a cell holds, so each
// must import whole.
void TestImportWindow::longFieldsImportWhole()
{
    const QString first(6000, u'a');
    const QString second(6000, u'b');
    const QString third(6000, u'c');
    ImportWindow dialog;
    DataSet result;
    dialog.theResult = &result;
    dialog.setText(first + u',' + second + u',' + third + QStringLiteral("\n1,2,3\n"));
    dialog.GuessSeparator();
    showAndActivate(dialog);
    QTest::mouseClick(control<QPushButton>(dialog, "ImportButton"), Qt::LeftButton);
    QCOMPARE(result.nrows, 2);
    QCOMPARE(result.ncolumns, 3);
    QCOMPARE(result.data, (QStringList{first, second, third, "1", "2", "3"}));
}

QTEST_MAIN(TestImportWindow)
#include "test_importwindow.moc"
