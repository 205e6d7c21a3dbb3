/*
 * Drives undo and redo through a real VolvelleWindow, with ScriptedPrompts answering every
 * question, file choice and dialog, and checks each result against the bytes the document saves.
 * `init` gives each test a fresh Menu and cleared prompts. `openWindow` builds a window and makes
 * it the menu's front client, so `menu->choose` reaches it without real activation. `savedWindow`
 * then builds a two-by-two document and saves it as a.vol, the baseline that undo must return to.
 * Tests that press shortcut keys clear that override and activate the window for real. `cleanup`
 * removes every editor window before the menu.
 */
#include "core/document/VolvelleFile.h"
#include "ui/app/Menu.h"
#include "ui/editor/BoxGeometryDialog.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/editor/TableNavigation.h"
#include "support/CanvasMouse.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/WindowCleanup.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

// Declared ahead so that UndoEdit can take the test itself, which is how an edit reaches `menu`
// and `dir`.
class UndoTest;
// One change made through the window, as a person would make it.
using UndoEdit = std::function<void(VolvelleWindow &, ScriptedPrompts &, UndoTest &)>;
// Registering the std::function type lets QTest::addColumn and QFETCH carry an edit as a column
// value.
Q_DECLARE_METATYPE(UndoEdit)

// Undo and redo driven through the real window: the table's cell editor, the
// canvas's mouse and keys, the menus and the import, each checked against the
// file the document saves.
class UndoTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    // Shared with every window; `init` replaces it, so answers queued but not used in one test
    // never reach the next.
    ScriptedPrompts prompts;
    // One directory for the whole run; a.vol, undone.vol and redone.vol are overwritten by each
    // data row.
    QTemporaryDir dir;

    VolvelleWindow *openWindow()
    {
        // Not deleted here: `cleanup` calls DeleteEveryEditorWindow, and the close test lets
        // FileClose remove it.
        auto *window = new VolvelleWindow(*menu, prompts);
        menu->setFrontClientOverride(window);
        window->show();
        window->canvas().grab(); // one paint builds the polylines the mouse is tested against
        // Refreshes enabled states so the first `choose` sees items that fit the new window.
        menu->updateEnabledStates();
        return window;
    }

    // Types into a cell through its editor and leaves it with Return.
    static void typeIntoCell(VolvelleWindow &window, int row, int column, const QString &text)
    {
        window.navigation().ViewData_CellClick(row, column);
        // The open cell editor is found as the index widget of the current index; a click that
        // opened none leaves it null.
        auto *editor = qobject_cast<QLineEdit *>(window.table().indexWidget(window.table().currentIndex()));
        // A failing QVERIFY returns from this helper only, so callers that go on must check for
        // failure themselves.
        QVERIFY(editor);
        // Selecting everything first makes the typed text replace the cell rather than add to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor is closed and its text stored by a queued call.
        QCoreApplication::processEvents();
        // Checking the stored text here ensures the queued store has run before the caller
        // measures bytes.
        QCOMPARE(window.document().cell(row, column), text);
    }

    // The window in front for real, so its menu shortcuts answer keys.
    static void activate(VolvelleWindow &window)
    {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    static void moveHeld(VolvelleCanvas &canvas, const QPoint &to)
    {
        // Built by hand so the move carries Qt::LeftButton as held, which the canvas needs to
        // treat it as part of a drag.
        QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas, &move);
    }

    // Box Geometry as a person runs it: the dialog shown modally, `act` typing
    // into it, then its real OK button pressed.
    void geometryDialogWith(const std::function<void(BoxGeometryDialog &)> &act)
    {
        // Any dialog other than Box Geometry is rejected at once, so a stray prompt cannot block
        // the test.
        prompts.onDialog = [act](QDialog &dialog) {
            auto *geometry = qobject_cast<BoxGeometryDialog *>(&dialog);
            if (!geometry)
                return int(QDialog::Rejected);
            // The zero-delay timer runs `act` and the OK click inside the dialog's own `exec`
            // loop; called before `exec`, they would find the dialog not yet running.
            QTimer::singleShot(0, geometry, [geometry, act] {
                act(*geometry);
                QTest::mouseClick(geometry->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                                  Qt::LeftButton);
            });
            // The result of `exec` is Accepted once the OK button has been clicked.
            return dialog.exec();
        };
        menu->choose(MenuCommand::ColumnsGeometry);
    }

    // Two columns, two rows, saved to a.vol.
    VolvelleWindow *savedWindow()
    {
        VolvelleWindow *window = openWindow();
        // Answers the name prompt of the column insert that follows; the new heading is "Saint".
        prompts.textAnswers = {"Saint"};
        menu->choose(MenuCommand::ColumnsInsert);
        window->table().clearSelection();
        menu->choose(MenuCommand::RowsInsert);
        typeIntoCell(*window, 0, 0, "Jan 1");
        typeIntoCell(*window, 0, 1, "Basil");
        typeIntoCell(*window, 1, 0, "Jan 2");
        // Answers Save As, which makes a.vol the clean point of the history.
        prompts.saveFiles = {dir.filePath("a.vol")};
        menu->choose(MenuCommand::FileSaveAs);
        // Emptied so that later checks of `questions` see only what the test itself asked.
        prompts.questions.clear();
        return window;
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
    }

    void cleanup()
    {
        DeleteEveryEditorWindow();
        menu.reset();
    }

    // Each row pairs an edit with the step name the Edit menu must show as "Undo <step>".
    void undoReturnsToTheSavedFileAndRedoComesBack_data()
    {
        using Edit = UndoEdit;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("step");
        QTest::newRow("typing") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            typeIntoCell(w, 1, 1, "Genevieve");
        }) << "Typing";
        QTest::newRow("drag") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            // Pressed at (-0.6, 0.05), the first box's centre, and dragged to (-0.3, -0.2): a move
            // by 0.3 across and 0.25 down.
            DragInSteps(w.canvas(), CanvasPixelOf(w.canvas(), -0.6f, 0.05f), CanvasPixelOf(w.canvas(), -0.3f, -0.2f));
        }) << "Move Box";
        QTest::newRow("size") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            // The right edge of the first box, dragged outwards.
            DragInSteps(w.canvas(), CanvasPixelOf(w.canvas(), -0.4f, 0.05f), CanvasPixelOf(w.canvas(), -0.2f, 0.05f));
        }) << "Size Box";
        QTest::newRow("delete column") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            w.SelectBox(0);
            w.run(MenuCommand::ColumnsDelete);
        }) << "Delete Column";
        QTest::newRow("delete row") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            w.table().selectRow(0);
            w.run(MenuCommand::RowsDelete);
        }) << "Delete Row";
        QTest::newRow("insert row") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            w.table().selectRow(1);
            w.run(MenuCommand::RowsInsert);
        }) << "Insert Row";
        QTest::newRow("rename") << Edit([](VolvelleWindow &w, ScriptedPrompts &p, UndoTest &) {
            p.textAnswers = {"Feast"};
            w.SelectBox(1);
            w.run(MenuCommand::ColumnsSetName);
        }) << "Rename Column";
        QTest::newRow("size menu") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &t) {
            w.SelectBox(1);
            t.menu->choose(MenuCommand::OneSize, 19);
        }) << "Size";
        QTest::newRow("show picture") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &t) {
            w.SelectBox(0);
            t.menu->choose(MenuCommand::ColumnsShowPicture);
        }) << "Show Picture";
        QTest::newRow("turn") << Edit([](VolvelleWindow &w, ScriptedPrompts &, UndoTest &) {
            // (-0.4, 0.1) is the box's top right corner; dragging a corner turns the box rather
            // than moving it.
            DragInSteps(w.canvas(), CanvasPixelOf(w.canvas(), -0.4f, 0.1f), CanvasPixelOf(w.canvas(), -0.5f, 0.4f));
        }) << "Turn Box";
        QTest::newRow("import") << Edit([](VolvelleWindow &w, ScriptedPrompts &p, UndoTest &t) {
            // Three columns in the file, so the check that the document has 3 columns shows the
            // import really ran.
            const QString csv = t.dir.filePath("data.csv");
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a,b,c\n1,2,3\n4,5,6\n");
            file.close();
            p.openFiles = {csv};
            p.yesNoAnswers = {"Yes"};
            // Only the dialog that has an ImportButton is answered; every other dialog is
            // rejected.
            p.onDialog = [](QDialog &dialog) {
                // The offer to arrange the windows that follows is turned down.
                auto *import = dialog.findChild<QPushButton *>("ImportButton");
                if (!import)
                    return int(QDialog::Rejected);
                // Shown rather than run with `exec`, so the click acts at once; `result()` returns
                // whatever the button set.
                dialog.show();
                QTest::mouseClick(import, Qt::LeftButton);
                return dialog.result();
            };
            w.run(MenuCommand::FileImportData);
            QCOMPARE(w.document().columns(), 3);
        }) << "Import Data";
    }

    void undoReturnsToTheSavedFileAndRedoComesBack()
    {
        QFETCH(UndoEdit, edit);
        QFETCH(QString, step);
        VolvelleWindow *window = savedWindow();
        const QByteArray saved = ContentOf(dir.filePath("a.vol"));
        QVERIFY(!saved.isEmpty());
        // The in-memory serialisation matches the file, so SavedBytesOf can stand in for saving at
        // each later step.
        QCOMPARE(SavedBytesOf(window->document()), saved);
        QVERIFY(!window->isWindowModified());

        edit(*window, prompts, *this);
        // A QVERIFY failing inside the edit lambda only leaves the lambda; this stops the test
        // before it reads a broken state.
        if (QTest::currentTestFailed())
            return;
        const QByteArray changed = SavedBytesOf(window->document());
        // Without a change in the bytes the undo that follows would prove nothing.
        QVERIFY(changed != saved);
        QVERIFY(window->isWindowModified());
        // The Undo text is read only after the enabled states are refreshed.
        menu->updateEnabledStates();
        QCOMPARE(menu->item(MenuCommand::EditUndo)->text(), "Undo " + step);
        QVERIFY(menu->item(MenuCommand::EditUndo)->isEnabled());

        menu->choose(MenuCommand::EditUndo);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(menu->item(MenuCommand::EditRedo)->text(), "Redo " + step);
        prompts.saveFiles = {dir.filePath("undone.vol")};
        menu->choose(MenuCommand::FileSaveAs);
        // Saving after undo must give byte for byte the original a.vol.
        QCOMPARE(ContentOf(dir.filePath("undone.vol")), saved);

        menu->choose(MenuCommand::EditRedo);
        QVERIFY(window->isWindowModified());
        prompts.saveFiles = {dir.filePath("redone.vol")};
        menu->choose(MenuCommand::FileSaveAs);
        // Redo must give back exactly the bytes the edit produced.
        QCOMPARE(ContentOf(dir.filePath("redone.vol")), changed);
    }

    void modifiedMarkAndCloseQuestionFollowUndo()
    {
        VolvelleWindow *window = savedWindow();
        QCOMPARE(window->windowHandle()->title(), QStringLiteral("a.vol"));
        typeIntoCell(*window, 1, 1, "x");
        // The asterisk marks unsaved changes; undoing the typing returns to the clean point and
        // removes it.
        QCOMPARE(window->windowHandle()->title(), QStringLiteral("a.vol*"));
        menu->choose(MenuCommand::EditUndo);
        QCOMPARE(window->windowHandle()->title(), QStringLiteral("a.vol"));
        QPointer<VolvelleWindow> watched(window);
        menu->choose(MenuCommand::FileClose);
        // The window deletes itself later, so posted deferred deletes are flushed before the
        // QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No question was asked at close, because the undo left the document at the saved state.
        QVERIFY(prompts.questions.isEmpty());
        QVERIFY(!watched);

        // Undo past the saved state is a change again, and the close asks.
        window = savedWindow();
        // The new window's history still holds the typing into cell (1, 0); undoing it moves away
        // from the clean point.
        menu->choose(MenuCommand::EditUndo); // the last typing before the save
        QVERIFY(window->isWindowModified());
        // "Cancel" answers the save question, so the window must stay open.
        prompts.yesNoAnswers = {"Cancel"};
        menu->choose(MenuCommand::FileClose);
        QCOMPARE(prompts.questions,
                 QStringList{"The window a.vol has been modified, do you want to save your changes?"});
        QVERIFY(window->isVisible());
    }

    void keysUndoAndRedoButACellEditorKeepsItsOwn()
    {
        VolvelleWindow *window = openWindow();
        // With no front client override the commands go to the active window, which is how real
        // shortcuts reach it.
        menu->setFrontClientOverride(nullptr);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        VolvelleCanvas &canvas = window->canvas();
        const float startX = window->document().box(0).boxx;
        // Drags the box right by 0.3, from its centre at x = -0.6 to -0.3.
        DragInSteps(canvas, CanvasPixelOf(canvas, -0.6f, 0.05f), CanvasPixelOf(canvas, -0.3f, 0.05f));
        const float movedX = window->document().box(0).boxx;
        QVERIFY(movedX > startX);
        canvas.setFocus();
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->document().box(0).boxx, startX);
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->document().box(0).boxx, movedX);

        // Ctrl+Z while a cell is being edited takes back the typing in the editor only.
        window->navigation().ViewData_CellClick(0, 0);
        auto *editor = qobject_cast<QLineEdit *>(window->table().indexWidget(window->table().currentIndex()));
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, "abc");
        // The line edit handles Ctrl+Z itself and clears its own typing; the document's history is
        // not touched.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editor->text().isEmpty());
        QCOMPARE(window->document().box(0).boxx, movedX);
        // One step only, the drag: the typing never became a history step.
        QCOMPARE(window->history().stack().count(), 1);
    }

    void undoDuringADragEndsTheDragAsAStepFirst()
    {
        VolvelleWindow *window = savedWindow();
        const QByteArray saved = ContentOf(dir.filePath("a.vol"));
        menu->setFrontClientOverride(nullptr);
        activate(*window);
        VolvelleCanvas &canvas = window->canvas();
        window->SelectBox(0);
        canvas.setFocus();
        QTest::keyClick(&canvas, Qt::Key_Right);
        const Box nudged = window->document().box(0);
        // Grabbed after the nudge so that the shapes the mouse is tested against follow the moved
        // box.
        canvas.grab();

        // Pressed in the nudged box and moved; Ctrl+Z with the button still down.
        const QPoint from = CanvasPixelOf(canvas, nudged.boxx + 0.2f, nudged.boxy + 0.05f);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
        moveHeld(canvas, from + QPoint(20, 15));
        moveHeld(canvas, from + QPoint(40, 30));
        const Box dragged = window->document().box(0);
        QVERIFY(dragged.boxx > nudged.boxx);
        // Ctrl+Z while the button is down ends the drag as its own step and takes that step back,
        // leaving the nudge, which is still unsaved.
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(window->document().box(0).sameSavedFields(nudged));
        QVERIFY(window->isWindowModified());
        // The drag is over: further moves and the release change nothing.
        moveHeld(canvas, from + QPoint(80, 60));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, from + QPoint(80, 60));
        QVERIFY(window->document().box(0).sameSavedFields(nudged));

        // The next Ctrl+Z takes back the nudge and reaches the saved file.
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier);
        // The second undo takes back the nudge, reaching the bytes of a.vol and the clean index of
        // the stack.
        QCOMPARE(SavedBytesOf(window->document()), saved);
        QVERIFY(window->history().stack().isClean());
        QVERIFY(!window->document().modified());
        QVERIFY(!window->isWindowModified());
        // Redo goes forward through the nudge and the drag.
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window->document().box(0).sameSavedFields(nudged));
        QTest::keyClick(&canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window->document().box(0).sameSavedFields(dragged));
        QVERIFY(window->isWindowModified());
    }

    void geometryOkKeepsWhatWasNotTouched()
    {
        VolvelleWindow *window = openWindow();
        VolvelleCanvas &canvas = window->canvas();
        // Edge 3 (the left edge, x = -0.8) dragged past edge 1: a negative width.
        DragInSteps(canvas, CanvasPixelOf(canvas, -0.8f, 0.05f), CanvasPixelOf(canvas, -0.2f, 0.05f));
        const Box inverted = window->document().box(0);
        QVERIFY(inverted.boxdx < -0.1f);
        const int steps = window->history().stack().count();
        // OK with nothing typed must keep the inverted box and push no step.
        geometryDialogWith([](BoxGeometryDialog &) {});
        QVERIFY(window->document().box(0).sameSavedFields(inverted));
        QCOMPARE(window->history().stack().count(), steps);

        // Values finer than the fields show stay exact; no step when nothing changed.
        Box fine = inverted;
        fine.boxx = -0.5123457f;
        fine.boxy = 0.1234567f;
        fine.boxdx = 0.3123457f;
        fine.boxdy = 0.0876543f;
        fine.boxorientation = 0.3123457f;
        // Pushed as one history step, so the box holds these seven-digit values that the dialog
        // fields show rounded.
        window->history().push(std::make_unique<ChangeBoxCommand>(window->document(), 0, inverted, fine,
                                                                  BoxEdit::Placement));
        geometryDialogWith([](BoxGeometryDialog &) {});
        QVERIFY(window->document().box(0).sameSavedFields(fine));
        // The one extra step is the push; the dialog itself added none.
        QCOMPARE(window->history().stack().count(), steps + 1);

        // Only the angle typed: the width and height keep every digit, the centre stays.
        geometryDialogWith([](BoxGeometryDialog &geometry) {
            QDoubleSpinBox *angle = geometry.angleField();
            angle->setFocus();
            angle->selectAll();
            // The angle is typed in degrees and stored in radians: 30 degrees gives π/6, about
            // 0.5236.
            QTest::keyClicks(angle, "30");
        });
        const Box turned = window->document().box(0);
        QCOMPARE(turned.boxdx, fine.boxdx);
        QCOMPARE(turned.boxdy, fine.boxdy);
        QVERIFY(std::abs(turned.boxorientation - float(M_PI / 6)) < 1e-6f);
        const BoxPlacement before = PlacementOf(fine);
        const BoxPlacement after = PlacementOf(turned);
        // The box turns about its centre, so boxx and boxy may change while the centre stays
        // within 1e-6.
        QVERIFY(std::abs(after.centreX - before.centreX) < 1e-6 && std::abs(after.centreY - before.centreY) < 1e-6);
        // Two steps: the push and this angle change.
        QCOMPARE(window->history().stack().count(), steps + 2);
    }

    void menuUndoTakesBackTheTypingInAnOpenCell_data()
    {
        // With a nudge before, undoing the typing leaves the document modified; with nothing
        // before, it does not.
        QTest::addColumn<bool>("stepBefore");
        QTest::newRow("after a nudge") << true;
        QTest::newRow("nothing before") << false;
    }

    void menuUndoTakesBackTheTypingInAnOpenCell()
    {
        QFETCH(bool, stepBefore);
        VolvelleWindow *window = openWindow();
        menu->setFrontClientOverride(nullptr);
        activate(*window);
        if (stepBefore) {
            window->canvas().setFocus();
            QTest::keyClick(&window->canvas(), Qt::Key_Up);
        }
        const Box box = window->document().box(0);
        const int steps = window->history().stack().count();

        window->navigation().ViewData_CellClick(0, 0);
        auto *editor = qobject_cast<QLineEdit *>(window->table().indexWidget(window->table().currentIndex()));
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, "Typed");

        // Edit > Undo with the mouse: the menu names the typing and takes it back.
        QMenuBar *bar = window->menuBar();
        QMenu *edit = menu->menus().at(1); // Edit
        // Opens the Edit menu with a real click on its title in the menu bar.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
        QTRY_VERIFY(edit->isVisible());
        QAction *undo = menu->item(MenuCommand::EditUndo);
        QVERIFY(undo->isEnabled());
        // An open cell editor with unsaved typing makes the menu offer "Undo Typing" even before
        // the typing is stored.
        QCOMPARE(undo->text(), QStringLiteral("Undo Typing"));
        QVERIFY(!menu->item(MenuCommand::EditRedo)->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(undo).center());
        QTRY_VERIFY(!edit->isVisible());
        QCOMPARE(window->document().cell(0, 0), QString());
        QVERIFY(!window->table().indexWidget(window->table().currentIndex()));
        QVERIFY(window->document().box(0).sameSavedFields(box));
        // The typing became a step at index `steps` and was undone, so the index returns to
        // `steps`; the redo below brings the text back.
        QCOMPARE(window->history().stack().index(), steps);
        QCOMPARE(window->document().modified(), stepBefore);
        window->history().redo();
        QCOMPARE(window->document().cell(0, 0), QStringLiteral("Typed"));
    }

    void arrowKeysNudgeOneStepPerPress()
    {
        VolvelleWindow *window = openWindow();
        VolvelleCanvas &canvas = window->canvas();
        const Box start = window->document().box(0);
        // The disc spans -1 to 1 across layerSize pixels, so one pixel is 2 / layerSize in model
        // units; 400 pixels would give 0.005.
        const float pixel = 2.0f / float(canvas.layerSize());
        QTest::keyClick(&canvas, Qt::Key_Right);
        QTest::keyClick(&canvas, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&canvas, Qt::Key_Left);
        const Box moved = window->document().box(0);
        QVERIFY(std::abs(moved.boxx - start.boxx) < 1e-6f);
        // Right then Left cancel out across; Shift+Up moves ten pixels up.
        QVERIFY(std::abs(moved.boxy - (start.boxy + 10 * pixel)) < 1e-6f);
        // Each press is its own step: three presses, three steps.
        QCOMPARE(window->history().stack().count(), 3);
        window->history().undo();
        // Undo takes back only the Left press, leaving the box one pixel right of where it
        // started.
        QVERIFY(std::abs(window->document().box(0).boxx - (start.boxx + pixel)) < 1e-6f);

        // Nothing selected: the keys move nothing.
        window->SelectBox(-1);
        QTest::keyClick(&canvas, Qt::Key_Down);
        // With no box selected the Down key adds no step.
        QCOMPARE(window->history().stack().count(), 3);
    }

    void shiftSnapsTheTurnTo15Degrees()
    {
        VolvelleWindow *window = openWindow();
        VolvelleCanvas &canvas = window->canvas();
        // The far corner of the first box, turned to about 20 degrees.
        const double turn = 20.0 * M_PI / 180.0;
        // The box turns about (-0.8, 0); at 20 degrees its 0.4-long edge ends at about (-0.424,
        // 0.137).
        const QPoint to = CanvasPixelOf(canvas, float(-0.8 + 0.4 * std::cos(turn)), float(0.4 * std::sin(turn)));
        DragInSteps(canvas, CanvasPixelOf(canvas, -0.4f, 0.1f), to, Qt::ShiftModifier);
        QCOMPARE(canvas.dragwhat(), QStringLiteral("angle"));
        // With Shift the 20 degrees snaps to the nearest multiple of 15, which is 15 degrees,
        // π/12.
        QVERIFY(std::abs(window->document().box(0).boxorientation - float(M_PI / 12)) < 1e-6f);
        menu->updateEnabledStates();
        QCOMPARE(menu->item(MenuCommand::EditUndo)->text(), QStringLiteral("Undo Turn Box"));
    }

    void tableKeysSelectTheColumnsBox()
    {
        VolvelleWindow *window = openWindow();
        prompts.textAnswers = {"B", "C"};
        menu->choose(MenuCommand::ColumnsInsert);
        menu->choose(MenuCommand::ColumnsInsert);
        DataTableView &table = window->table();
        window->navigation().ViewData_CellClick(0, 0);
        // Closes the editor that the click opened, so the arrow keys go to the table and not into
        // a cell.
        table.commitOpenEditor();
        table.setFocus();
        QCOMPARE(window->curbox(), 0);
        QTest::keyClick(&table, Qt::Key_Right);
        QCOMPARE(window->curbox(), 1);
        // Moving the current column also selects that column's box and marks that column in the
        // document.
        QCOMPARE(window->document().markedColumn(), 1);
        QTest::keyClick(&table, Qt::Key_End);
        QCOMPARE(window->curbox(), 2);
        QTest::keyClick(&table, Qt::Key_Home);
        QCOMPARE(window->curbox(), 0);

        // Shift+Tab out of an open cell goes back a column, and its box follows.
        window->navigation().ViewData_CellClick(0, 2);
        auto *editor = qobject_cast<QLineEdit *>(table.indexWidget(table.currentIndex()));
        QVERIFY(editor);
        // Shift+Tab from the open cell in column 2 moves to column 1, and the selected box
        // follows.
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(table.currentIndex().column(), 1);
        QCOMPARE(window->curbox(), 1);
        menu->updateEnabledStates();
        prompts.textAnswers = {"Renamed"};
        // The rename acts on the column of the selected box, which is column 1 after Shift+Tab.
        menu->choose(MenuCommand::ColumnsSetName);
        QCOMPARE(window->document().heading(1), QStringLiteral("Renamed"));
    }

    void geometryDialogShowsAndSetsThePlacement()
    {
        VolvelleWindow *window = openWindow();
        // A 120 mm diameter gives 60 mm a unit of radius, so the dialog can show millimetres.
        window->document().setPrinterInfo("orbiscribe-page;diameter=120mm");
        QList<double> shownMm;
        prompts.onDialog = [&](QDialog &dialog) {
            auto *geometry = qobject_cast<BoxGeometryDialog *>(&dialog);
            if (!geometry)
                return int(QDialog::Rejected);
            for (int i = 0; i < 4; ++i)
                shownMm << (geometry->millimetreField(i) ? geometry->millimetreField(i)->value() : -1.0);
            // Centre x set in millimetres, centre y set in disc units, and a quarter turn.
            geometry->millimetreField(0)->setValue(0.0); // centre x in millimetres
            geometry->unitField(1)->setValue(0.5);
            geometry->angleField()->setValue(90.0);
            return int(QDialog::Accepted);
        };
        menu->choose(MenuCommand::ColumnsGeometry);
        // The new box: centre (-0.6, 0.05), 0.4 by 0.1, on a 120 mm disc.
        QCOMPARE(shownMm.size(), 4);
        // Centre (-0.6, 0.05) times 60 gives -36 mm and 3 mm; size 0.4 by 0.1 gives 24 mm by 6 mm.
        QVERIFY(std::abs(shownMm[0] - -36.0) < 0.01 && std::abs(shownMm[1] - 3.0) < 0.01);
        QVERIFY(std::abs(shownMm[2] - 24.0) < 0.01 && std::abs(shownMm[3] - 6.0) < 0.01);
        const BoxPlacement placed = PlacementOf(window->document().box(0));
        QVERIFY(std::abs(placed.centreX) < 1e-5 && std::abs(placed.centreY - 0.5) < 1e-5);
        QVERIFY(std::abs(placed.angleDegrees - 90.0) < 1e-4);
        // The width was not typed and keeps its exact value.
        QCOMPARE(window->document().box(0).boxdx, 0.4f);
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Box Geometry"));

        // Without a diameter only disc units are offered; a double-click opens it too.
        window->document().setPrinterInfo(QString());
        bool offeredMillimetres = true;
        int shown = 0;
        prompts.onDialog = [&](QDialog &dialog) {
            auto *geometry = qobject_cast<BoxGeometryDialog *>(&dialog);
            ++shown;
            offeredMillimetres = geometry && geometry->millimetreField(0);
            return int(QDialog::Rejected);
        };
        window->canvas().grab();
        const QPoint inside = CanvasPixelOf(window->canvas(), float(placed.centreX), float(placed.centreY));
        // Double-clicking inside the box at its new centre opens the same dialog; rejecting it
        // leaves the document unchanged.
        QTest::mouseDClick(&window->canvas(), Qt::LeftButton, {}, inside);
        QCOMPARE(shown, 1);
        QVERIFY(!offeredMillimetres);
    }

    void splitterGivesTheTableMoreRoom()
    {
        VolvelleWindow *window = openWindow();
        QSplitter &splitter = window->splitter();
        // The canvas is the splitter's first widget and the table its second, so the sizes give
        // 326 to the canvas and 349 to the table.
        splitter.setSizes({326, 349});
        QCOMPARE(window->table().height(), 349);
        QCOMPARE(window->canvas().height(), 326);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(UndoTest)
#include "test_undo.moc"
