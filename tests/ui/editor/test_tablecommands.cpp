/*
 * The table's commands are tested in real windows sharing one menu, with scripted prompts standing
 * in for dialogs and messages. openFilled builds a window whose cells are named after their row
 * and column, puts the focus in its table and refreshes the menu. selectCells sets the selection,
 * and then keys, menu choices, clipboard text or mouse events drive a command. Checks read the
 * cells, clipboard formats, undo caption and selection, and usually that one undo returns the
 * document to unmodified. Windows are made with new and freed only by DeleteEveryEditorWindow in
 * cleanup.
 */
#include "ui/app/Menu.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/FillSeriesDialog.h"
#include "ui/editor/TableCommands.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/editor/TableNavigation.h"
#include "support/ScriptedPrompts.h"
#include "support/WindowCleanup.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>
#include <memory>

// The table's editing commands through the real window: its selection, the
// shared menu and its keys, the clipboard and the Fill Series dialog.
class TableCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    // Reset in init. Tests fill textAnswers and onDialog beforehand and read messages afterwards.
    ScriptedPrompts prompts;

    // A window in front with the focus in its table, holding rows × columns
    // cells "r<row>c<column>".
    VolvelleWindow *openFilled(int rows, int columns)
    {
        // The loops count from 1 because the new document already holds one column and one row, so
        // openFilled(3, 2) adds one column and two rows.
        auto *window = new VolvelleWindow(*menu, prompts);
        VolvelleDocument &doc = window->document();
        for (int c = 1; c < columns; ++c)
            doc.appendColumn(QStringLiteral("C%1").arg(c), Box::newBox());
        for (int r = 1; r < rows; ++r)
            doc.insertEmptyRow(r);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                doc.setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        // Cleared after filling, so a test's undo can be checked to reach an unmodified document
        // again.
        doc.setModified(false);
        window->show();
        window->activateWindow();
        // A window that never becomes active only warns, so the test goes on and its key checks
        // may fail later.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the window did not become active");
        // Menu states are refreshed after the focus is placed, since the table's commands depend
        // on the table having the focus and tests read those states right away.
        window->table().setFocus();
        menu->updateEnabledStates();
        return window;
    }

    // The current cell is moved first with NoUpdate so it does not change the selection, then
    // ClearAndSelect replaces any earlier selection with the rectangle. The current cell is always
    // its top-left corner.
    static void selectCells(VolvelleWindow &window, int top, int left, int bottom, int right)
    {
        const VolvelleDocument &doc = window.document();
        QItemSelectionModel *selection = window.table().selectionModel();
        selection->setCurrentIndex(doc.index(top, left), QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(doc.index(top, left), doc.index(bottom, right)),
                          QItemSelectionModel::ClearAndSelect);
    }

    static QStringList rowOf(const VolvelleDocument &doc, int r)
    {
        QStringList cells;
        for (int c = 0; c < doc.columns(); ++c)
            cells << doc.cell(r, c);
        return cells;
    }

    // Null when no editor is open on the current cell or the widget there is not a QLineEdit.
    static QLineEdit *openEditor(VolvelleWindow &window)
    {
        return qobject_cast<QLineEdit *>(window.table().indexWidget(window.table().currentIndex()));
    }

private slots:
    // The clipboard is emptied for each test, so Clear's check that it copied nothing compares
    // against an empty string.
    void init()
    {
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        DeleteEveryEditorWindow();
        menu.reset();
    }

    // Rows 0–1 of columns 1–2 are copied. The plain text is tab-separated with bare newlines and
    // no final one, while the CSV quotes the field that holds a comma and ends every line with
    // CRLF. Copy never marks the document modified.
    void copyGivesTabsAndCsvOrElseThePicture()
    {
        VolvelleWindow *window = openFilled(3, 3);
        window->document().setCell(1, 2, "Smith, John");
        window->document().setModified(false);
        selectCells(*window, 0, 1, 1, 2);
        QTest::keyClick(&window->table(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), QStringLiteral("r0c1\tr0c2\nr1c1\tSmith, John"));
        QCOMPARE(QString::fromUtf8(copied->data("text/csv")),
                 QStringLiteral("r0c1,r0c2\r\nr1c1,\"Smith, John\"\r\n"));
        QVERIFY(!window->document().modified());

        // With the focus on the canvas, Copy is the layer picture, as it always was.
        window->canvas().setFocus();
        QTest::keyClick(&window->canvas(), Qt::Key_C, Qt::ControlModifier);
        const QImage picture = QGuiApplication::clipboard()->image();
        const int side = std::min(window->canvas().width(), window->canvas().height());
        QCOMPARE(picture.size(), QSize(side, side));
    }

    // The 3×3 block pasted at row 1, column 1 needs rows and columns up to 3, so the 2×2 table
    // grows to 4×4 in one step. Cells outside the block stay empty, and the empty middle field
    // writes an empty cell. The new column's box takes the size checked in the menu and starts at
    // x = -0.8.
    void pasteWritesTheBlockGrowingTheTableInOneStep()
    {
        VolvelleWindow *window = openFilled(2, 2);
        VolvelleDocument &doc = window->document();
        QVERIFY(!menu->item(MenuCommand::EditPaste)->isEnabled());
        menu->itemArray(MenuCommand::OneSize)[8]->setChecked(true); // "14": new boxes take it, as Insert Column's do
        QGuiApplication::clipboard()->setText("a\tb\tc\r\nd\t\tf\r\ng\th\ti\r\n");
        selectCells(*window, 1, 1, 1, 1);
        QVERIFY(menu->item(MenuCommand::EditPaste)->isEnabled());
        QTest::keyClick(&window->table(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(doc.rows(), 4);
        QCOMPARE(doc.columns(), 4);
        QCOMPARE(rowOf(doc, 0), QStringList({"r0c0", "r0c1", "", ""}));
        QCOMPARE(rowOf(doc, 1), QStringList({"r1c0", "a", "b", "c"}));
        QCOMPARE(rowOf(doc, 2), QStringList({"", "d", "", "f"}));
        QCOMPARE(rowOf(doc, 3), QStringList({"", "g", "h", "i"}));
        QCOMPARE(doc.box(3).boxtextsize, 14.0f);
        QCOMPARE(doc.box(3).boxx, -0.8f);
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Paste"));
        // The pasted cells are the selection afterwards.
        QCOMPARE(window->tableCommands().selectedCells(), QRect(1, 1, 3, 3));

        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(doc.rows(), 2);
        QCOMPARE(doc.columns(), 2);
        QCOMPARE(rowOf(doc, 1), QStringList({"r1c0", "r1c1"}));
        QVERIFY(!doc.modified());

        // Comma-separated text from elsewhere.
        QGuiApplication::clipboard()->setText("\"Smith, John\",42\n");
        selectCells(*window, 0, 0, 0, 0);
        menu->choose(MenuCommand::EditPaste);
        QCOMPARE(rowOf(doc, 0), QStringList({"Smith, John", "42"}));

        // One value over a selection fills it.
        QGuiApplication::clipboard()->setText("same");
        selectCells(*window, 0, 0, 1, 1);
        menu->choose(MenuCommand::EditPaste);
        QCOMPARE(rowOf(doc, 0), QStringList({"same", "same"}));
        QCOMPARE(rowOf(doc, 1), QStringList({"same", "same"}));
        QCOMPARE(doc.rows(), 2);
    }

    // 32,767 rows already exist; pasting two rows at the last one would need 32,768. The paste
    // shows one message, changes no cell and leaves nothing to undo.
    void aPastePastTheLargestTableIsRefusedWhole()
    {
        VolvelleWindow *window = openFilled(1, 1);
        VolvelleDocument &doc = window->document();
        DocumentContents full = doc.contents();
        full.rows.assign(32767, QStringList{"kept"});
        doc.replaceContents(full, QImage());
        QGuiApplication::clipboard()->setText("a\nb\n");
        selectCells(*window, 32766, 0, 32766, 0);
        menu->choose(MenuCommand::EditPaste);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.first().contains("32,767 rows"));
        QCOMPARE(doc.rows(), 32767);
        QCOMPARE(doc.cell(32766, 0), QStringLiteral("kept"));
        QVERIFY(!window->history().canUndo());
    }

    // Cut with Ctrl+X copies the cells it empties; Delete clears them and leaves the clipboard
    // empty.
    void cutAndClearEmptyTheSelectionInOneStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("copies");
        QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << "Cut" << true;
        QTest::newRow("clear") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "Clear" << false;
    }

    // Only rows 1–2 of columns 0–1 are emptied; column 2 and row 0 keep their text.
    void cutAndClearEmptyTheSelectionInOneStep()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, step);
        QFETCH(bool, copies);
        VolvelleWindow *window = openFilled(3, 3);
        VolvelleDocument &doc = window->document();
        selectCells(*window, 1, 0, 2, 1);
        QTest::keyClick(&window->table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(rowOf(doc, 0), QStringList({"r0c0", "r0c1", "r0c2"}));
        QCOMPARE(rowOf(doc, 1), QStringList({"", "", "r1c2"}));
        QCOMPARE(rowOf(doc, 2), QStringList({"", "", "r2c2"}));
        QCOMPARE(window->history().undoCaption(), "Undo " + step);
        QCOMPARE(QGuiApplication::clipboard()->text(), copies ? QStringLiteral("r1c0\tr1c1\nr2c0\tr2c1") : QString());
        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(rowOf(doc, 1), QStringList({"r1c0", "r1c1", "r1c2"}));
        QVERIFY(!doc.modified());
    }

    // Inside an open editor, Delete removes the character after the cursor instead of clearing
    // cells, and nothing reaches the document until the editor commits.
    void deleteInACellEditorDeletesItsText()
    {
        VolvelleWindow *window = openFilled(2, 2);
        window->navigation().ViewData_CellClick(0, 1);
        QLineEdit *editor = openEditor(*window);
        QVERIFY(editor);
        editor->setCursorPosition(0);
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->text(), QStringLiteral("0c1"));
        QCOMPARE(window->document().cell(1, 0), QStringLiteral("r1c0"));
    }

    // Clipboard text spanning several cells is written into the table from the editor's cell. A
    // single cell's text only goes into the editor, so the cell keeps "d" until the edit is
    // committed.
    void pasteOfSeveralCellsFromACellEditorWritesThemAll()
    {
        VolvelleWindow *window = openFilled(2, 2);
        VolvelleDocument &doc = window->document();
        window->navigation().ViewData_CellClick(0, 0);
        QGuiApplication::clipboard()->setText("a\tb\nc\td\n");
        QLineEdit *editor = openEditor(*window);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowOf(doc, 0), QStringList({"a", "b"}));
        QCOMPARE(rowOf(doc, 1), QStringList({"c", "d"}));

        // One cell's text pastes into the editor like any text.
        window->navigation().ViewData_CellClick(1, 1);
        QGuiApplication::clipboard()->setText("word");
        editor = openEditor(*window);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("word"));
        QCOMPARE(doc.cell(1, 1), QStringLiteral("d"));
    }

    // With several rows selected, the selection's top row is copied down its columns, and column
    // 2, outside the selection, is kept. A one-cell selection copies the cell above, so (3, 2)
    // takes "r2c2". Two undos reverse both fills.
    void fillDownCopiesTheFirstRowOrTheRowAbove()
    {
        VolvelleWindow *window = openFilled(4, 3);
        VolvelleDocument &doc = window->document();
        selectCells(*window, 1, 0, 3, 1);
        QTest::keyClick(&window->table(), Qt::Key_D, Qt::ControlModifier);
        for (int r = 1; r < 4; ++r)
            QCOMPARE(rowOf(doc, r), QStringList({"r1c0", "r1c1", QStringLiteral("r%1c2").arg(r)}));
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Fill Down"));

        selectCells(*window, 3, 2, 3, 2);
        menu->choose(MenuCommand::RowsFillDown);
        QCOMPARE(doc.cell(3, 2), QStringLiteral("r2c2"));
        menu->choose(MenuCommand::EditUndo);
        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(rowOf(doc, 2), QStringList({"r2c0", "r2c1", "r2c2"}));
        QVERIFY(!doc.modified());
    }

    // The handler first types a step that is not a number, records that Fill is disabled and the
    // problem shown, then clears the step and asks for five rows. The preview lists the rows after
    // the first: a day later each row, so row 4 is 2027-12-30 plus four days, 2028-01-03, and Mon
    // plus four is Fri. The empty column stays empty. Returning dialog.result() after the click
    // gives what the dialog ended with.
    void fillSeriesShowsWhatItWritesThenWritesIt()
    {
        VolvelleWindow *window = openFilled(1, 3);
        VolvelleDocument &doc = window->document();
        doc.setCell(0, 0, "2027-12-30");
        doc.setCell(0, 1, "Mon");
        doc.setCell(0, 2, "");
        selectCells(*window, 0, 0, 0, 2);
        QStringList preview;
        bool refusedBadStep = false;
        prompts.onDialog = [&](QDialog &shown) {
            auto &dialog = static_cast<FillSeriesDialog &>(shown);
            dialog.stepField()->setText("x");
            refusedBadStep = !dialog.fillButton()->isEnabled() && dialog.problemLabel()->isVisibleTo(&dialog);
            dialog.stepField()->clear();
            dialog.lastRowField()->setValue(5);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    preview << dialog.preview()->item(r, c)->text();
            QTest::mouseClick(dialog.fillButton(), Qt::LeftButton);
            return dialog.result();
        };
        menu->choose(MenuCommand::RowsFillSeries);
        QVERIFY(refusedBadStep);
        QCOMPARE(preview, QStringList({"2027-12-31", "Tue", "2028-01-01", "Wed"}));
        QCOMPARE(doc.rows(), 5);
        QCOMPARE(rowOf(doc, 4), QStringList({"2028-01-03", "Fri", ""}));
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Fill Series"));
        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(doc.rows(), 1);
        QCOMPARE(rowOf(doc, 0), QStringList({"2027-12-30", "Mon", ""}));
    }

    // The selection reaches row index 2, so the dialog offers 3 as the last row. activated is
    // emitted by hand because setCurrentIndex does not emit it. 31 January becomes 28 February and
    // then 31 March, not 28 March, so each row is offset from the first date rather than from the
    // row above.
    void fillSeriesByMonthFromTheDialog()
    {
        VolvelleWindow *window = openFilled(3, 1);
        VolvelleDocument &doc = window->document();
        doc.setCell(0, 0, "2027-01-31");
        selectCells(*window, 0, 0, 2, 0);
        int offeredLastRow = 0;
        prompts.onDialog = [&](QDialog &shown) {
            auto &dialog = static_cast<FillSeriesDialog &>(shown);
            offeredLastRow = dialog.lastRowField()->value();
            dialog.dateUnitField()->setCurrentIndex(2);
            emit dialog.dateUnitField()->activated(2);
            return int(QDialog::Accepted);
        };
        menu->choose(MenuCommand::RowsFillSeries);
        QCOMPARE(offeredLastRow, 3);
        QCOMPARE(rowOf(doc, 1), QStringList{"2027-02-28"});
        QCOMPARE(rowOf(doc, 2), QStringList{"2027-03-31"});
    }

    // After Insert Column the current cell is the new column in the same row, so a typed key opens
    // an editor there and Return stores it.
    void insertColumnMovesTheCurrentCellToIt()
    {
        VolvelleWindow *window = openFilled(2, 1);
        selectCells(*window, 1, 0, 1, 0);
        prompts.textAnswers = {"Price"};
        menu->choose(MenuCommand::ColumnsInsert);
        QCOMPARE(window->table().currentIndex(), window->document().index(1, 1));
        QTest::keyClicks(&window->table(), "z");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(rowOf(window->document(), 1), QStringList({"r1c0", "z"}));
    }

    // Nine q's separated by eight Tabs fill the 3×3 table row by row, with Tab moving on to the
    // next row after the last column. Return stores the last cell, then "y" starts it afresh and
    // replaces it. QTRY_COMPARE lets the event loop handle the queued keys.
    void keysTypedAheadOfEachEditorAllLand()
    {
        VolvelleWindow *window = openFilled(3, 3);
        window->navigation().ViewData_CellClick(0, 0);
        QVERIFY(openEditor(*window));
        // Every key is queued before any is handled, as when a person types
        // faster than the editors open; each goes to whatever has the focus then.
        QWindow *target = window->windowHandle();
        const auto post = [target](int key, const QString &text) {
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        };
        for (int cell = 0; cell < 9; ++cell) {
            post(Qt::Key_Q, "q");
            if (cell < 8)
                post(Qt::Key_Tab, "\t");
        }
        post(Qt::Key_Return, "\r");
        // After Return the cell is stored and closed: the next key starts it afresh.
        post(Qt::Key_Y, "y");
        post(Qt::Key_Return, "\r");
        QTRY_COMPARE(window->document().cell(2, 2), QStringLiteral("y"));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(rowOf(window->document(), r), QStringList({"q", "q", r < 2 ? "q" : "y"}));
    }

    // Dragging from (0,0) through (1,1) to (2,1) selects columns 0–1 of rows 0–2. The selection's
    // x is the column and y the row, giving QRect(0, 0, 2, 3). No row move is asked for and no
    // cell changes.
    void aMouseDragOverCellsSelectsThemWithoutMovingARow()
    {
        VolvelleWindow *window = openFilled(3, 3);
        DataTableView &table = window->table();
        QSignalSpy moves(&table, &DataTableView::rowMoveRequested);
        const auto centre = [&](int r, int c) { return table.visualRect(window->document().index(r, c)).center(); };
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, centre(0, 0));
        QTest::mouseMove(table.viewport(), centre(1, 1));
        QTest::mouseMove(table.viewport(), centre(2, 1));
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, centre(2, 1));
        QCOMPARE(window->tableCommands().selectedCells(), QRect(0, 0, 2, 3));
        QCOMPARE(moves.count(), 0);
        QCOMPARE(window->document().cell(0, 0), QStringLiteral("r0c0"));
    }

    // The plain click opens an editor. The shift-click closes it, opens none at its own cell,
    // selects three columns of two rows and makes the clicked column, 2, the current box. Cut and
    // Fill Series are enabled only while the table has the focus; with the canvas focused, Cut and
    // Clear are disabled.
    void shiftClickSelectsARectangleWithoutOpeningACell()
    {
        VolvelleWindow *window = openFilled(3, 3);
        DataTableView &table = window->table();
        const auto centre = [&](int r, int c) { return table.visualRect(window->document().index(r, c)).center(); };
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre(0, 0));
        QVERIFY(openEditor(*window));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(1, 2));
        QCOMPARE(window->tableCommands().selectedCells(), QRect(0, 0, 3, 2));
        QVERIFY(!table.indexWidget(window->document().index(0, 0)));
        QVERIFY(!table.indexWidget(window->document().index(1, 2)));
        QCOMPARE(window->curbox(), 2);
        menu->updateEnabledStates();
        QVERIFY(menu->item(MenuCommand::EditCut)->isEnabled());
        QVERIFY(menu->item(MenuCommand::RowsFillSeries)->isEnabled());
        window->canvas().setFocus();
        menu->updateEnabledStates();
        QVERIFY(!menu->item(MenuCommand::EditCut)->isEnabled());
        QVERIFY(!menu->item(MenuCommand::EditClear)->isEnabled());
    }
};

QTEST_MAIN(TableCommandsTest)
#include "test_tablecommands.moc"
