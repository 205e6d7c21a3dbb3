/*
 * Drives a VolvelleWindow through its menu, table and keys to check table editing, box formatting,
 * saving and closing. Each test gets a fresh Menu and ScriptedPrompts from init, and opens windows
 * through openWindow so the menu treats the newest window as its front client. Every dialog is
 * answered from the scripted lists. Commands go through menu->choose, the same path as a picked
 * menu item, and results are read back from the window's VolvelleDocument, its table selection and
 * the menu's check marks. cleanup deletes the windows before the Menu they were constructed with.
 */
#include "ui/app/App.h"
#include "ui/app/Menu.h"
#include "core/document/VolvelleFile.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/editor/TableNavigation.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/WindowCleanup.h"

#include <QAction>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class VolvelleWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    // Holds the scripted answers and records every question, message and save dialog; init
    // replaces it so nothing scripted in one test reaches the next.
    ScriptedPrompts prompts;

    // Makes the new window the menu's front client without waiting for the window system to
    // activate it, then refreshes the enabled states so the document commands can be chosen at
    // once.
    VolvelleWindow *openWindow()
    {
        auto *window = new VolvelleWindow(*menu, prompts);
        menu->setFrontClientOverride(window);
        window->show();
        menu->updateEnabledStates();
        return window;
    }

    // Stores text through the model's setData with the edit role, the path an editor commit takes;
    // rowCommands shows that this marks the document modified.
    static void typeCell(VolvelleWindow &window, int row, int column, const QString &text)
    {
        window.document().setData(window.document().index(row, column), text, Qt::EditRole);
    }

    // A new document's file with one text in its only cell, laid out by hand.
    static QByteArray newDocumentFileSaying(const QByteArray &cell)
    {
        // Builds the expected file bytes field by field in the file's order; the geometry call
        // uses the same five values newWindowHoldsTheNewDocument reads from box 0, and the cell is
        // the only field that varies, so a save that writes anything else fails the byte
        // comparison.
        return Bytes()
                .int32(1238)
                .int16(1)
                .shortString("First")
                .geometry(-0.8f, 0.0f, 0.4f, 0.1f, 0.0f)
                .byte(0)
                .int16(1)
                .int16(1)
                .countedText(cell)
                .shortString("")
                .int16(1)
                .countedText("")
                .shortString("")
                .float32(0.0f)
                .data;
    }

private slots:
    // A new Menu per test keeps check marks and enabled states from carrying over between tests.
    void init()
    {
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
    }

    // The windows are deleted first, while the Menu they were constructed with still exists.
    void cleanup()
    {
        DeleteEveryEditorWindow();
        menu.reset();
    }

    // A fresh window holds one column named First with one empty editable cell, has box 0 both
    // selected and marked, and counts as empty and unmodified.
    void newWindowHoldsTheNewDocument()
    {
        VolvelleWindow *window = openWindow();
        const VolvelleDocument &doc = window->document();
        // The [*] placeholder is where Qt shows the modified mark, so the visible title reads
        // Untitled Volvelle.
        QCOMPARE(window->windowTitle(), QStringLiteral("Untitled Volvelle[*]"));
        QCOMPARE(doc.columns(), 1);
        QCOMPARE(doc.heading(0), QStringLiteral("First"));
        QCOMPARE(doc.rows(), 1);
        QCOMPARE(doc.cell(0, 0), QString());
        QVERIFY(doc.flags(doc.index(0, 0)) & Qt::ItemIsEditable);
        const Box &box = doc.box(0);
        QCOMPARE(box.boxx, -0.8f);
        QCOMPARE(box.boxy, 0.0f);
        QCOMPARE(box.boxdx, 0.4f);
        QCOMPARE(box.boxdy, 0.1f);
        QCOMPARE(box.boxorientation, 0.0f);
        QCOMPARE(window->curbox(), 0);
        QCOMPARE(doc.markedColumn(), 0);
        QVERIFY(!doc.modified());
        QVERIFY(window->IsEmpty());
    }

    // The layout keeps a 13-pixel side margin and fixed gaps: at 552 x 703 the canvas is 552 -
    // 2*13 = 526 square at y 7, and the table starts at 7 + 526 + 12 = 545 with height 149,
    // leaving 703 - 694 = 9 below it.
    void controlsFollowTheWindowSize()
    {
        VolvelleWindow *window = openWindow();
        QWidget *content = window->centralWidget();
        QCOMPARE(content->size(), QSize(552, 703));
        const auto placed = [content](QWidget &control) {
            return QRect(control.mapTo(content, QPoint(0, 0)), control.size());
        };
        QCOMPARE(placed(window->canvas()), QRect(13, 7, 526, 526));
        QCOMPARE(placed(window->table()), QRect(13, 545, 526, 149));

        // Adding back the menu bar height makes the resize give the central widget exactly 700 x
        // 900.
        const int menuHeight = window->height() - content->height();
        window->resize(700, 900 + menuHeight);
        QCOMPARE(content->size(), QSize(700, 900));
        // Width becomes 700 - 26 = 674; the table keeps height 149 and sits 158 from the bottom,
        // at 742, so the canvas height is 742 - 12 - 7 = 723 and the canvas is no longer square.
        QCOMPARE(window->canvas().size(), QSize(674, 723));
        QCOMPARE(placed(window->table()), QRect(13, 900 - 158, 674, 149));
    }

    // Opening a second window must not add the font families again: the OneFont items match
    // QFontDatabase::families one to one and in the same order.
    void fontMenuListsEveryFamilyOnce()
    {
        openWindow();
        openWindow();
        const QStringList families = QFontDatabase::families();
        const QList<QAction *> fonts = menu->itemArray(MenuCommand::OneFont);
        QCOMPARE(fonts.size(), families.size());
        for (int i = 0; i < fonts.size(); ++i)
            QCOMPARE(fonts[i]->text(), families[i]);
    }

    void newBoxTakesTheCheckedFormat()
    {
        VolvelleWindow *window = openWindow();
        const QList<QAction *> sizes = menu->itemArray(MenuCommand::OneSize);
        sizes[8]->setChecked(true);  // "14"
        sizes[10]->setChecked(true); // "16": the first checked one wins
        QAction *font = menu->itemArray(MenuCommand::OneFont).last();
        font->setChecked(true);
        // The second row exists before the column is added, so cell (1, 1) shows that the new
        // column also fills rows that were already there.
        window->document().insertEmptyRow(1);
        // The new box takes size 14 and the last font from the check marks, keeps the default
        // position x -0.8, and becomes the selected box.
        window->DoNewBox("Price", true);
        const VolvelleDocument &doc = window->document();
        QCOMPARE(doc.columns(), 2);
        QCOMPARE(doc.heading(1), QStringLiteral("Price"));
        QCOMPARE(doc.cell(1, 1), QString());
        QCOMPARE(doc.box(1).boxtextsize, 14.0f);
        QCOMPARE(doc.box(1).boxtextfont, font->text());
        QCOMPARE(doc.box(1).boxx, -0.8f);
        QCOMPARE(window->curbox(), 1);
        QVERIFY(doc.modified());
        // Selecting the box shows its format; the second size item is no longer checked.
        QVERIFY(sizes[8]->isChecked());
        QVERIFY(!sizes[10]->isChecked());
    }

    // Deselecting clears curbox but leaves column 1 marked and the size-26 check in place; after
    // that, format commands change only the menu, never a box.
    void deselectingKeepsTheMarks()
    {
        VolvelleWindow *window = openWindow();
        window->DoNewBox("B", true);
        menu->choose(MenuCommand::OneSize, 19); // "26"
        QCOMPARE(window->document().box(1).boxtextsize, 26.0f);
        window->SelectBox(-1);
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(window->document().markedColumn(), 1);
        QVERIFY(menu->itemArray(MenuCommand::OneSize)[19]->isChecked());
        // With no box selected a size only moves the check mark.
        menu->choose(MenuCommand::OneSize, 0);
        QVERIFY(menu->itemArray(MenuCommand::OneSize)[0]->isChecked());
        QVERIFY(!menu->itemArray(MenuCommand::OneSize)[19]->isChecked());
        QCOMPARE(window->document().box(1).boxtextsize, 26.0f);
        // Show Picture with no box selected toggles only the menu check; neither box gets its
        // picture flag.
        menu->choose(MenuCommand::ColumnsShowPicture);
        QVERIFY(menu->item(MenuCommand::ColumnsShowPicture)->isChecked());
        QVERIFY(!window->document().box(0).boxpictureflag && !window->document().box(1).boxpictureflag);
    }

    // Box 0 is selected in a new window, so the command applies to it and counts as a change.
    void formatCommandsMarkTheDocumentModified()
    {
        VolvelleWindow *window = openWindow();
        menu->choose(MenuCommand::ColumnsShowPicture);
        QVERIFY(window->document().box(0).boxpictureflag);
        QVERIFY(window->document().modified());
    }

    // Row commands act on the table selection. With no selection, Insert appends a row and selects
    // it; with a row selected, Insert puts an empty row before it and keeps that index selected.
    // Delete removes the selected rows but never the last one.
    void rowCommands()
    {
        VolvelleWindow *window = openWindow();
        VolvelleDocument &doc = window->document();
        typeCell(*window, 0, 0, "a");
        QVERIFY(doc.modified());
        // Clearing the flag lets the next check show that Insert alone sets it.
        doc.setModified(false);

        window->table().clearSelection();
        menu->choose(MenuCommand::RowsInsert);
        QCOMPARE(doc.rows(), 2);
        QCOMPARE(window->table().selectedRow(), 1);
        QVERIFY(doc.modified());
        typeCell(*window, 1, 0, "b");

        window->table().selectRow(0);
        // With row 0 selected, the empty row goes above 'a', so the rows read '', 'a', 'b' and row
        // 0, now the new row, stays selected.
        menu->choose(MenuCommand::RowsInsert);
        QCOMPARE(doc.rows(), 3);
        QCOMPARE(doc.cell(0, 0), QString());
        QCOMPARE(doc.cell(1, 0), QStringLiteral("a"));
        QCOMPARE(window->table().selectedRow(), 0);

        // Row 0 is still selected, so the empty row just inserted is the one removed.
        menu->choose(MenuCommand::RowsDelete);
        QCOMPARE(doc.rows(), 2);
        QCOMPARE(doc.cell(0, 0), QStringLiteral("a"));

        window->table().selectRow(0);
        menu->choose(MenuCommand::RowsDelete);
        window->table().selectRow(0);
        menu->choose(MenuCommand::RowsDelete);
        QCOMPARE(doc.rows(), 1); // the last row stays
        QCOMPARE(doc.cell(0, 0), QStringLiteral("b"));

        // Every row of a selection goes, in one step; with all selected the first stays.
        for (int r = 1; r < 5; ++r) {
            window->table().clearSelection(); // a new row goes at the end
            menu->choose(MenuCommand::RowsInsert);
            typeCell(*window, r, 0, QString::number(r));
        }
        QCOMPARE(doc.rows(), 5);
        // Counting undo steps shows that the three-row delete below is recorded as one step, and a
        // single Undo brings all three rows back.
        const int steps = window->history().stack().count();
        // Selects rows 1 to 3 of b, 1, 2, 3, 4, so the delete leaves b and 4.
        window->table().selectionModel()->select(
            QItemSelection(doc.index(1, 0), doc.index(3, 0)), QItemSelectionModel::ClearAndSelect);
        menu->choose(MenuCommand::RowsDelete);
        QCOMPARE(doc.rows(), 2);
        QCOMPARE(doc.cell(0, 0), QStringLiteral("b"));
        QCOMPARE(doc.cell(1, 0), QStringLiteral("4"));
        QCOMPARE(window->history().stack().count(), steps + 1);
        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(doc.rows(), 5);
        for (int r = 1; r < 5; ++r)
            QCOMPARE(doc.cell(r, 0), QString::number(r));
        window->table().selectAll();
        menu->choose(MenuCommand::RowsDelete);
        QCOMPARE(doc.rows(), 1);
        QCOMPARE(doc.cell(0, 0), QStringLiteral("b"));
    }

    // Each Insert asks for a name, and the empty second answer cancels, so three commands add two
    // columns, B and C.
    void columnCommands()
    {
        VolvelleWindow *window = openWindow();
        VolvelleDocument &doc = window->document();
        prompts.textAnswers = {"B", "", "C"};
        menu->choose(MenuCommand::ColumnsInsert);
        menu->choose(MenuCommand::ColumnsInsert); // cancelled
        menu->choose(MenuCommand::ColumnsInsert);
        QCOMPARE(doc.columns(), 3);
        QCOMPARE(prompts.questions.first(), QStringLiteral("Name of the new column"));
        typeCell(*window, 0, 2, "c0");
        // Moving column 2's box first shows that deleting column 1 shifts the box to index 1
        // together with its heading and cells.
        Box moved = doc.box(2);
        moved.boxx = 0.3f;
        doc.setBox(2, moved);

        window->SelectBox(1);
        menu->choose(MenuCommand::ColumnsDelete);
        QCOMPARE(doc.columns(), 2);
        QCOMPARE(doc.heading(1), QStringLiteral("C"));
        QCOMPARE(doc.cell(0, 1), QStringLiteral("c0"));
        QCOMPARE(doc.box(1).boxx, 0.3f);
        // Deleting the selected column clears both the selection and the mark.
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(doc.markedColumn(), -1);

        menu->choose(MenuCommand::ColumnsDelete); // nothing selected
        QCOMPARE(doc.columns(), 2);
        window->SelectBox(0);
        // Column 0 (First) goes here, leaving only C, which the next Delete keeps.
        menu->choose(MenuCommand::ColumnsDelete);
        window->SelectBox(0);
        menu->choose(MenuCommand::ColumnsDelete); // the last column stays
        QCOMPARE(doc.columns(), 1);

        // Clearing the flag lets the check after the unselected rename show that nothing was
        // marked changed.
        doc.setModified(false);
        prompts.textAnswers = {"Renamed"};
        window->SelectBox(-1);
        menu->choose(MenuCommand::ColumnsSetName); // no selection renames nothing
        QCOMPARE(doc.heading(0), QStringLiteral("C"));
        QVERIFY(!doc.modified());
        prompts.textAnswers = {"Renamed"};
        window->SelectBox(0);
        menu->choose(MenuCommand::ColumnsSetName);
        QCOMPARE(doc.heading(0), QStringLiteral("Renamed"));
        QVERIFY(doc.modified());
    }

    // Zero Angle sets the selected box's orientation to 0; with no box selected it leaves the 1.0
    // set here alone.
    void zeroAngle()
    {
        VolvelleWindow *window = openWindow();
        VolvelleDocument &doc = window->document();
        Box turned = doc.box(0);
        turned.boxorientation = 1.0f;
        doc.setBox(0, turned);
        doc.setModified(false);
        window->SelectBox(-1);
        menu->choose(MenuCommand::EditZeroAngle);
        QCOMPARE(doc.box(0).boxorientation, 1.0f);
        window->SelectBox(0);
        menu->choose(MenuCommand::EditZeroAngle);
        QCOMPARE(doc.box(0).boxorientation, 0.0f);
        QVERIFY(doc.modified());
    }

    // Tab in an open editor commits the typed text, moves the current cell one column right and
    // selects that column's box. In the last column it wraps to column 0 of the next row and box
    // 0. In the last cell it stays and adds no row.
    void tabMovesToTheNextCell()
    {
        VolvelleWindow *window = openWindow();
        window->DoNewBox("B", true);
        window->document().insertEmptyRow(1);
        DataTableView &table = window->table();

        // The click opens a line editor on the cell, which is found below as a QLineEdit child of
        // the table.
        window->navigation().ViewData_CellClick(0, 0);
        QCOMPARE(table.currentIndex(), window->document().index(0, 0));
        auto *editor = table.findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "x");
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(window->document().cell(0, 0), QStringLiteral("x"));
        QCOMPARE(table.currentIndex(), window->document().index(0, 1));
        QCOMPARE(window->curbox(), 1);

        // ViewData_CellKeyDown returns true when it handles the key, so Tab from (0, 1) is
        // consumed and moves to (1, 0); an ordinary letter returns false and is left to the
        // editor.
        QVERIFY(window->navigation().ViewData_CellKeyDown(0, 1, "\t"));
        QCOMPARE(table.currentIndex(), window->document().index(1, 0));
        QCOMPARE(window->curbox(), 0);
        QVERIFY(window->navigation().ViewData_CellKeyDown(1, 1, "\t")); // last cell: stays
        QCOMPARE(window->document().rows(), 2);
        QVERIFY(!window->navigation().ViewData_CellKeyDown(0, 0, "a"));
    }

    // A header click selects column 1's box but must not sort: the rows were set to z then a, and
    // z stays first.
    void headingPressSelectsWithoutSorting()
    {
        VolvelleWindow *window = openWindow();
        window->DoNewBox("B", true);
        window->document().insertEmptyRow(1);
        window->document().setCell(0, 0, "z");
        window->document().setCell(1, 0, "a");
        window->SelectBox(-1);
        QHeaderView *header = window->table().horizontalHeader();
        // The click lands 5 pixels inside section 1, halfway down the header, so it hits that
        // section and not a section border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QCOMPARE(window->curbox(), 1);
        QCOMPARE(window->document().cell(0, 0), QStringLiteral("z"));
    }

    // The move signal from row 0 to row 2 reorders the document itself, putting b first and a
    // last, and marks it modified.
    void rowDragReordersTheDocument()
    {
        VolvelleWindow *window = openWindow();
        VolvelleDocument &doc = window->document();
        doc.setCell(0, 0, "a");
        doc.insertEmptyRow(1);
        doc.setCell(1, 0, "b");
        doc.insertEmptyRow(2);
        doc.setCell(2, 0, "c");
        doc.setModified(false);
        emit window->table().rowMoveRequested(0, 2);
        QCOMPARE(doc.cell(0, 0), QStringLiteral("b"));
        QCOMPARE(doc.cell(2, 0), QStringLiteral("a"));
        QVERIFY(doc.modified());
    }

    // Each row scripts the answer to the save question and the file to choose, if any. 'YES'
    // saves, so case is ignored, and 'yes' with no file stands for a cancelled save dialog, which
    // keeps the window open.
    void closeAsksOnceAndKeepsWorkOnCancel_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("saveFiles");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << QStringList{"Cancel"} << QStringList{} << false << false;
        QTest::newRow("no") << QStringList{"no"} << QStringList{} << true << false;
        QTest::newRow("yes, save dialog cancelled") << QStringList{"yes"} << QStringList{} << false << false;
        QTest::newRow("yes, saved") << QStringList{"YES"} << QStringList{"wheel.vol"} << true << true;
    }

    void closeAsksOnceAndKeepsWorkOnCancel()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, saveFiles);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        for (QString &file : saveFiles)
            file = dir.filePath(file);
        VolvelleWindow *window = openWindow();
        QPointer<VolvelleWindow> alive(window);
        typeCell(*window, 0, 0, "typed");
        prompts.yesNoAnswers = answers;
        prompts.saveFiles = saveFiles;
        menu->choose(MenuCommand::FileClose);
        // A closed window is deleted by a deferred delete; flushing those events lets the QPointer
        // show whether the window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(prompts.questions,
                 QStringList{"The window Untitled Volvelle has been modified, do you want to save your changes?"});
        QCOMPARE(alive.isNull(), closed);
        QCOMPARE(QFile::exists(dir.filePath("wheel.vol")), saved);
        // Whenever the window survives, the typed text must still be there.
        if (alive)
            QCOMPARE(alive->document().cell(0, 0), QStringLiteral("typed"));
    }

    // Text still in an open editor must be committed before saving or closing: IsEmpty stays true
    // while 'Monday' sits in the editor, yet File Save writes it, and a later close commits '
    // again' before it asks.
    void textStillInItsEditorIsNeverLost()
    {
        QTemporaryDir dir;
        VolvelleWindow *window = openWindow();
        window->navigation().ViewData_CellClick(0, 0);
        auto *editor = window->table().findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "Monday");
        QVERIFY(window->IsEmpty()); // not yet stored: the editor is still open

        prompts.saveFiles = {dir.filePath("typed.vol")};
        menu->choose(MenuCommand::FileSave);
        QCOMPARE(window->document().cell(0, 0), QStringLiteral("Monday"));
        // Reading the written file back shows that the editor text reached the disk, not just the
        // model.
        const VolvelleFile::OpenResult saved =
            VolvelleFile::open(dir.filePath("typed.vol"), VolvelleDocument().contents());
        QCOMPARE(saved.contents.rows.at(0).at(0), QStringLiteral("Monday"));

        window->navigation().ViewData_CellClick(0, 0);
        editor = qobject_cast<QLineEdit *>(window->table().indexWidget(window->table().currentIndex()));
        QVERIFY(editor);
        // end(false) moves the cursor to the end without selecting, so the keys append to 'Monday'
        // instead of replacing it.
        editor->end(false);
        QTest::keyClicks(editor, " again");
        prompts.yesNoAnswers = {"Cancel"};
        // Cancel keeps the window open, and the single recorded question shows that close asked
        // only once even with an editor to commit.
        QVERIFY(!window->close());
        QCOMPARE(prompts.questions.size(), 1);
        QCOMPARE(window->document().cell(0, 0), QStringLiteral("Monday again"));
    }

    // A failed Save As must not rebind the window: after a save to a.vol, a second Save As into a
    // folder that does not exist shows one error, and the window keeps a.vol as its file and its
    // title.
    void failedSaveAsKeepsTheWindowBoundToItsFile()
    {
        QTemporaryDir dir;
        VolvelleWindow *window = openWindow();
        prompts.saveFiles = {dir.filePath("a.vol"), "/nonexistent-folder/b.vol"};
        menu->choose(MenuCommand::FileSaveAs);
        typeCell(*window, 0, 0, "changed");
        menu->choose(MenuCommand::FileSaveAs);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(window->document().theFile(), dir.filePath("a.vol"));
        QCOMPARE(window->windowTitle(), QStringLiteral("a.vol[*]"));
        menu->choose(MenuCommand::FileSave); // goes to a.vol without a dialog
        QVERIFY(!window->document().modified());
        // Both recorded save dialogs come from the two Save As commands, so File Save asked for
        // nothing.
        QCOMPARE(prompts.saveDefaults.size(), 2);
    }

    // Box 0 is selected in a new window, so the font, size and picture choices here format it.
    // DoNewBox copies those checks to box 1, and the size and picture choices that follow change
    // box 1 only.
    void selectingABoxShowsItsFormat()
    {
        VolvelleWindow *window = openWindow();
        const QList<QAction *> fonts = menu->itemArray(MenuCommand::OneFont);
        QVERIFY(fonts.size() >= 1);
        menu->choose(MenuCommand::OneFont, fonts.size() - 1);
        menu->choose(MenuCommand::OneSize, 3); // "9"
        menu->choose(MenuCommand::ColumnsShowPicture);
        window->DoNewBox("Plain", true); // takes the checked format
        menu->choose(MenuCommand::OneSize, 5);      // "11" for the new box only
        menu->choose(MenuCommand::ColumnsShowPicture);
        QVERIFY(!window->document().box(1).boxpictureflag);

        // Selecting each box must set every check mark to that box's own format and clear the
        // marks left by the other box.
        window->SelectBox(0);
        QVERIFY(fonts.last()->isChecked());
        QVERIFY(menu->itemArray(MenuCommand::OneSize)[3]->isChecked());
        QVERIFY(!menu->itemArray(MenuCommand::OneSize)[5]->isChecked());
        QVERIFY(menu->item(MenuCommand::ColumnsShowPicture)->isChecked());
        window->SelectBox(1);
        QVERIFY(menu->itemArray(MenuCommand::OneSize)[5]->isChecked());
        QVERIFY(!menu->itemArray(MenuCommand::OneSize)[3]->isChecked());
        QVERIFY(!menu->item(MenuCommand::ColumnsShowPicture)->isChecked());

        // Stored names match their menu item whatever their letter case.
        Box lower = window->document().box(1);
        lower.boxtextfont = fonts.last()->text().toLower();
        window->document().setBox(1, lower);
        window->SelectBox(1);
        QVERIFY(fonts.last()->isChecked());
    }

    void anyChangeMakesTheDocumentNonEmpty_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("second row") << 0;
        QTest::newRow("second column") << 1;
        QTest::newRow("box moved") << 2;
    }

    // Each data row makes one kind of change: a second row, a second column, or a 0.1 move of box
    // 0. Any of them makes IsEmpty false even though no cell holds text.
    void anyChangeMakesTheDocumentNonEmpty()
    {
        QFETCH(int, change);
        VolvelleWindow *window = openWindow();
        QVERIFY(window->IsEmpty());
        if (change == 0) {
            menu->choose(MenuCommand::RowsInsert);
        } else if (change == 1) {
            window->DoNewBox("Second", true);
        } else {
            Box moved = window->document().box(0);
            moved.boxx += 0.1f;
            window->document().setBox(0, moved);
        }
        QVERIFY(!window->IsEmpty());
    }

    // With no change, close returns true at once, the window is deleted and no question is asked.
    void unmodifiedWindowClosesWithoutAQuestion()
    {
        VolvelleWindow *window = openWindow();
        QPointer<VolvelleWindow> alive(window);
        QVERIFY(window->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive.isNull());
        QVERIFY(prompts.questions.isEmpty());
    }

    // The bytes on disk are compared with the hand-built layout after each save. The first Save As
    // offers 'Saved Volvelle', File Save then writes to a.vol without a dialog, and a later Save
    // As still offers that name.
    void saveAsThenSaveWritesTheNewFile()
    {
        QTemporaryDir dir;
        VolvelleWindow *window = openWindow();
        typeCell(*window, 0, 0, "one");
        prompts.saveFiles = {dir.filePath("a.vol")};
        menu->choose(MenuCommand::FileSaveAs);
        QCOMPARE(window->windowTitle(), QStringLiteral("a.vol[*]"));
        QVERIFY(!window->document().modified());
        QCOMPARE(ContentOf(dir.filePath("a.vol")), newDocumentFileSaying("one"));
        typeCell(*window, 0, 0, "two");
        menu->choose(MenuCommand::FileSave);
        // Only one save dialog so far, because File Save wrote straight to a.vol.
        QCOMPARE(prompts.saveDefaults, QStringList{"Saved Volvelle"});
        QVERIFY(!window->document().modified());
        QCOMPARE(ContentOf(dir.filePath("a.vol")), newDocumentFileSaying("two"));
        prompts.saveFiles = {dir.filePath("b.vol")};
        menu->choose(MenuCommand::FileSaveAs);
        QCOMPARE(ContentOf(dir.filePath("b.vol")), newDocumentFileSaying("two"));
        QCOMPARE(prompts.saveDefaults.last(), QStringLiteral("Saved Volvelle"));
        // It opens in the document's own folder, not the program's working folder.
        QCOMPARE(prompts.saveFolders.last(), QDir(dir.path()).absolutePath());
    }

    // An untitled File Save asks for a file; when the write fails, the error is shown once and the
    // modified flag stays set, so the work is not treated as saved.
    void failedSaveKeepsTheDocumentModified()
    {
        VolvelleWindow *window = openWindow();
        typeCell(*window, 0, 0, "one");
        prompts.saveFiles = {"/nonexistent-folder/x.vol"};
        menu->choose(MenuCommand::FileSave);
        QVERIFY(window->document().modified());
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages.first().startsWith("Could not create or write to the output file "));
    }

    void shortcutsWorkFromTheCanvasAndTheTable_data()
    {
        QTest::addColumn<bool>("fromCanvas");
        QTest::newRow("canvas") << true;
        QTest::newRow("table") << false;
    }

    // Shortcuts must reach the menu whichever child has focus. The override is cleared so the
    // truly active window becomes the front client, and the test waits for activation before
    // refreshing the enabled states.
    void shortcutsWorkFromTheCanvasAndTheTable()
    {
        QFETCH(bool, fromCanvas);
        VolvelleWindow *window = openWindow();
        menu->setFrontClientOverride(nullptr);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        menu->updateEnabledStates();
        QWidget *target = fromCanvas ? static_cast<QWidget *>(&window->canvas()) : &window->table();
        target->setFocus();
        QStringList dialogs;
        // Every modal dialog is rejected at once and its title recorded, so Ctrl+E and Ctrl+P only
        // have to open theirs.
        prompts.onDialog = [&](QDialog &dialog) {
            dialogs << dialog.windowTitle();
            return int(QDialog::Rejected);
        };
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        // Ctrl+S on an untitled window goes through the save chooser, which shows up as its
        // default name.
        QCOMPARE(prompts.saveDefaults, QStringList{"Saved Volvelle"});
        QTest::keyClick(target, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier); // the file chooser is cancelled
        QCOMPARE(dialogs, QStringList({"Export Volvelle", "Print Volvelle"}));
    }

    // With an App built on the test's Menu and prompts and the window in front, document and
    // application commands are enabled, while Undo, Cut, Paste and Clear stay disabled in a new
    // document.
    void menuEnablingFollowsTheFrontWindow()
    {
        App app(*menu, prompts);
        VolvelleWindow *window = openWindow();
        for (MenuCommand command : {MenuCommand::FileClose, MenuCommand::FileSave, MenuCommand::ColumnsDelete,
                                    MenuCommand::RowsDelete, MenuCommand::EditZeroAngle,
                                    MenuCommand::AppleAboutOrbiscribe, MenuCommand::EditCopy, MenuCommand::FileQuit})
            QVERIFY2(menu->item(command)->isEnabled(), qPrintable(menu->item(command)->objectName()));
        for (MenuCommand command : {MenuCommand::EditUndo, MenuCommand::EditCut, MenuCommand::EditPaste,
                                    MenuCommand::EditClear})
            QVERIFY2(!menu->item(command)->isEnabled(), qPrintable(menu->item(command)->objectName()));
        // With no front window, document commands such as Save and Insert Column turn off, while
        // Quit, New and Open stay enabled.
        menu->setFrontClientOverride(nullptr);
        window->hide();
        menu->updateEnabledStates();
        QVERIFY(!menu->item(MenuCommand::FileSave)->isEnabled());
        QVERIFY(!menu->item(MenuCommand::ColumnsInsert)->isEnabled());
        QVERIFY(menu->item(MenuCommand::FileQuit)->isEnabled());
        QVERIFY(menu->item(MenuCommand::FileNew)->isEnabled());
        QVERIFY(menu->item(MenuCommand::FileOpen)->isEnabled());
    }
};

QTEST_MAIN(VolvelleWindowTest)
#include "test_volvellewindow.moc"
