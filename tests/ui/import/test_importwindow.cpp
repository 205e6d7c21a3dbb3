#include "ui/import/ImportWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

template <typename T>
T *control(const ImportWindow &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("control %s missing", name);
    return found;
}

QStringList checkedSeparators(const ImportWindow &dialog)
{
    QStringList on;
    for (const char *name : {"UseCommas", "UseTabs", "UseSpaces"})
        if (control<QRadioButton>(dialog, name)->isChecked())
            on << QLatin1String(name);
    return on;
}

void showAndActivate(ImportWindow &dialog)
{
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

} // namespace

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
    void longFieldsImportWhole();
};

void TestImportWindow::layoutAndInitialState()
{
    ImportWindow dialog;
    QCOMPARE(dialog.windowTitle(), QString("Import Data"));
    QCOMPARE(dialog.size(), QSize(441, 371));
    QVERIFY(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    // 12 points at 72 per inch: the size the positions were laid out for.
    QCOMPARE(dialog.font().pixelSize(), 12);

    QCOMPARE(control<QPlainTextEdit>(dialog, "TheText")->geometry(), QRect(13, 14, 413, 265));
    QCOMPARE(control<QLabel>(dialog, "StaticText1")->geometry(), QRect(20, 291, 100, 20));
    QCOMPARE(control<QLabel>(dialog, "StaticText1")->text(), QString("Separators"));
    const struct { const char *name; QPoint place; QString text; } others[] = {
        {"UseCommas", {95, 291}, "Commas"}, {"UseTabs", {181, 291}, "Tabs"},
        {"UseSpaces", {242, 291}, "Spaces"}, {"HasHeaders", {95, 316}, "First Line Is Header Line"},
    };
    for (const auto &other : others) {
        const QAbstractButton *button = control<QAbstractButton>(dialog, other.name);
        QCOMPARE(button->pos(), other.place);
        QCOMPARE(button->text(), other.text);
    }
    // No caption runs into the control to its right.
    const QLabel *label = control<QLabel>(dialog, "StaticText1");
    QVERIFY(20 + label->fontMetrics().horizontalAdvance(label->text()) <= 95);
    QVERIFY(control<QRadioButton>(dialog, "UseCommas")->geometry().right() < 181);
    QVERIFY(control<QRadioButton>(dialog, "UseTabs")->geometry().right() < 242);
    QCOMPARE(control<QPushButton>(dialog, "CancelButotn")->geometry(), QRect(3, 343, 69, 20));
    QCOMPARE(control<QPushButton>(dialog, "CancelButotn")->text(), QString("Cancel"));
    QCOMPARE(control<QPushButton>(dialog, "ImportButton")->geometry(), QRect(357, 343, 69, 20));
    QCOMPARE(control<QPushButton>(dialog, "ImportButton")->text(), QString("Import"));
    QVERIFY(control<QPushButton>(dialog, "ImportButton")->isDefault());

    const QPlainTextEdit *text = control<QPlainTextEdit>(dialog, "TheText");
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!text->isReadOnly());

    QCOMPARE(checkedSeparators(dialog), QStringList{"UseCommas"});
    QVERIFY(!control<QCheckBox>(dialog, "HasHeaders")->isChecked());
}

void TestImportWindow::bottomControlsFollowTheBottomEdge()
{
    ImportWindow dialog;
    showAndActivate(dialog);
    dialog.resize(600, 500);
    QTRY_COMPARE(dialog.size(), QSize(600, 500));
    QCOMPARE(control<QPlainTextEdit>(dialog, "TheText")->geometry(), QRect(13, 14, 572, 394));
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
    QTest::mouseClick(control<QRadioButton>(dialog, "UseSpaces"), Qt::LeftButton);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseSpaces"});
    // Clicking the button that is on keeps it on.
    QTest::mouseClick(control<QRadioButton>(dialog, "UseSpaces"), Qt::LeftButton);
    QCOMPARE(checkedSeparators(dialog), QStringList{"UseSpaces"});
}

void TestImportWindow::guessSwitchesTheRadioButton_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks") << "a b\rc d" << "UseSpaces";
    QTest::newRow("tabs") << "a\tb\tc,d" << "UseTabs";
    QTest::newRow("commas") << "a,b\tc" << "UseCommas";
}

void TestImportWindow::guessSwitchesTheRadioButton()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ImportWindow dialog;
    control<QRadioButton>(dialog, "UseTabs")->setChecked(true); // not the starting state
    dialog.setText(text);
    dialog.GuessSeparator();
    QCOMPARE(checkedSeparators(dialog), QStringList{expected});
}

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
    QCOMPARE(result.nrows, 4);
    QCOMPARE(result.ncolumns, 2);
    QVERIFY(result.hasHeaders);
    QCOMPARE(result.data, QStringList({"name", "age", QString::fromUtf8("ann\u00a0b"), "7", "bob", "9",
                                       "cy", "3"}));
}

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
    const QStringList shown = control<QPlainTextEdit>(dialog, "TheText")->toPlainText().split(u'\n');
    QCOMPARE(shown.size(), 100);
    QCOMPARE(shown.first().size(), qsizetype(ImportWindow::MaxShownLineLength));
    QTest::mouseClick(control<QPushButton>(dialog, "ImportButton"), Qt::LeftButton);
    QCOMPARE(result.nrows, 100);
    QCOMPARE(result.ncolumns, 1);
    // Shortened on screen only: the whole line is imported.
    QCOMPARE(result.data.first().size(), qsizetype(10 * 1024 * 1024));
}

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
