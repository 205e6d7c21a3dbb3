/*
 * Tests Columns ▸ Arrange Windows through a real VolvelleWindow: the dialog's live preview, its
 * Arrange and Cancel buttons, the single undo step it leaves, arranging each face on its own for
 * double-sided wheels, the fixes offered when nothing fits, the offer after Import Data, and the
 * red outline the assembled view draws on covered windows. openWindow builds a window as the front
 * client and loads a sample wheel into it. prompts.onDialog stands in for each dialog's exec and
 * presses its buttons. expectWorks is the shared pass condition: the fit check finds no problem at
 * the document's own diameter, and no window covers another.
 */
#include "core/document/VolvelleFile.h"
#include "core/layout/WindowArranger.h"
#include "core/layout/WindowOverlaps.h"
#include "core/document/PageSetup.h"
#include "core/render/FitCheck.h"
#include "ui/app/Menu.h"
#include "ui/editor/ArrangeWindowsDialog.h"
#include "ui/editor/FitWatcher.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "support/DialogButtons.h"
#include "support/FileBytes.h"
#include "support/RealWheels.h"
#include "support/ScriptedPrompts.h"
#include "support/WindowCleanup.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

void expectWorks(const VolvelleDocument &document)
{
    // The diameter is parsed from the document's printer info text, so the check follows any
    // change made to those settings.
    const Length diameter = MakingSettingsFromText(document.printerInfo()).diameter;
    // No fit problems and no covered windows: both lists must be empty.
    QCOMPARE(CheckFit(document, diameter).size(), size_t(0));
    QCOMPARE(FindCoveredWindows(document.boxes(), document.columns(), document.rows()).size(), size_t(0));
}

} // namespace

// Columns ▸ Arrange Windows through the real window, its dialog's buttons and
// its undo history; and the offer after Import Data.
class ArrangeWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    // Scripts every dialog the window opens through onDialog, plus the file choices for imports.
    ScriptedPrompts prompts;
    QTemporaryDir dir;

    // Makes a window the front client and shows it, then loads the wheel that the given function
    // builds, under a path in dir, with a null backdrop image. The final update enables the menu
    // items for that window.
    VolvelleWindow *openWindow(void (*wheel)(VolvelleDocument &))
    {
        auto *window = new VolvelleWindow(*menu, prompts);
        menu->setFrontClientOverride(window);
        window->show();
        DocumentContents contents;
        VolvelleDocument made;
        wheel(made);
        window->showOpenedDocument(dir.filePath(QStringLiteral("wheel.vol")), made.contents(), QImage());
        menu->updateEnabledStates();
        return window;
    }

private slots:
    void init()
    {
        // Every test saves or reads files under dir.
        QVERIFY(dir.isValid());
        menu = std::make_unique<Menu>();
        prompts = ScriptedPrompts();
    }

    void cleanup()
    {
        DeleteEveryEditorWindow();
        menu.reset();
    }

    // With a wheel open and in front, the item is enabled and carries its caption and shortcut.
    void theMenuItemIsInTheColumnsMenu()
    {
        openWindow(RealWheels::months);
        QAction *item = menu->item(MenuCommand::ColumnsArrangeWindows);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Arrange Windows"));
        QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
        QVERIFY(item->isEnabled());
    }

    void arrangingIsOneStepThatUndoesToTheSavedBytes_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("one spoke") << QStringLiteral("OneSpoke");
        QTest::newRow("spread") << QStringLiteral("Spread");
    }

    // Chooses a layout by its radio button's object name. The boxes are read before Arrange is
    // pressed, to show that the preview has already changed the document.
    void arrangingIsOneStepThatUndoesToTheSavedBytes()
    {
        QFETCH(QString, layout);
        VolvelleWindow *window = openWindow(RealWheels::moonPhases);
        VolvelleDocument &document = window->document();
        const QByteArray saved = SavedBytesOf(document);
        const std::vector<Box> before = document.boxes();
        std::vector<Box> previewed;
        prompts.onDialog = [&](QDialog &dialog) {
            auto *choice = dialog.findChild<QRadioButton *>(layout);
            if (!choice)
                return int(QDialog::Rejected);
            choice->click();
            // The canvas already shows the arrangement chosen.
            previewed = document.boxes();
            PressButton(dialog, "Arrange");
            return dialog.result();
        };
        menu->choose(MenuCommand::ColumnsArrangeWindows);
        // The preview really moved the boxes, and Arrange kept exactly what the preview showed.
        QVERIFY(!SameSavedBoxes(previewed, before));
        QVERIFY(SameSavedBoxes(document.boxes(), previewed));
        expectWorks(document);
        QVERIFY(document.modified());
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Arrange Windows"));
        // The whole arrangement is a single command on the stack.
        QCOMPARE(window->history().stack().count(), 1);

        window->history().undo();
        // Undo must return the exact saved bytes, not merely similar boxes, and clear the modified
        // flag.
        QCOMPARE(SavedBytesOf(document), saved);
        QVERIFY(!document.modified());
        window->history().redo();
        QVERIFY(SameSavedBoxes(document.boxes(), previewed));
    }

    // A double-sided wheel: the dialog says each face is arranged on its
    // own, both faces' windows move in one step, and each keeps its face.
    void aDoubleSidedWheelIsArrangedFaceByFace_data()
    {
        // Each row gives the texts both radio buttons must show for that kind of wheel.
        QTest::addColumn<bool>("doubleSided");
        QTest::addColumn<QString>("oneSpoke");
        QTest::addColumn<QString>("spread");
        QTest::newRow("front only") << false << "All windows on one spoke, read outwards"
                                    << "Each window on its own spoke, spread around the disc";
        QTest::newRow("double-sided") << true << "On each face, all windows on one spoke, read outwards"
                                      << "On each face, each window on its own spoke, spread around the disc";
    }

    void aDoubleSidedWheelIsArrangedFaceByFace()
    {
        QFETCH(bool, doubleSided);
        QFETCH(QString, oneSpoke);
        QFETCH(QString, spread);
        // The unary + turns the captureless lambda into a plain function pointer, so both branches
        // of ?: share the type of &RealWheels::months. The lambda moves columns 1 and 2 to the
        // back face.
        VolvelleWindow *window = openWindow(doubleSided ? +[](VolvelleDocument &document) {
            RealWheels::months(document);
            for (int column : {1, 2}) {
                Box back = document.box(column);
                back.face = Face::Back;
                document.setBox(column, back);
            }
        } : &RealWheels::months);
        VolvelleDocument &document = window->document();
        const QByteArray saved = SavedBytesOf(document);
        const std::vector<Box> before = document.boxes();
        QStringList texts;
        prompts.onDialog = [&](QDialog &dialog) {
            // Collects the texts of both radio buttons before pressing Arrange.
            for (const char *name : {"OneSpoke", "Spread"})
                if (auto *choice = dialog.findChild<QRadioButton *>(QLatin1String(name)))
                    texts << choice->text();
            PressButton(dialog, "Arrange");
            return dialog.result();
        };
        menu->choose(MenuCommand::ColumnsArrangeWindows);
        QCOMPARE(texts, QStringList({oneSpoke, spread}));
        QCOMPARE(window->history().stack().count(), 1);
        expectWorks(document);
        for (int column = 0; column < document.columns(); ++column)
            QVERIFY(document.box(column).face == before[size_t(column)].face);
        if (doubleSided) // the back's first window starts from the pivot, not beyond the front's
            QVERIFY(ShapeOf(document.box(1)).nearest() < ShapeOf(document.box(0)).farthest());
        window->history().undo();
        QCOMPARE(SavedBytesOf(document), saved);
    }

    // Cancel must undo the preview completely: the same bytes, not modified, and nothing on the
    // undo stack.
    void cancelPutsEveryBoxBack()
    {
        VolvelleWindow *window = openWindow(RealWheels::months);
        VolvelleDocument &document = window->document();
        const QByteArray saved = SavedBytesOf(document);
        bool previewShown = false;
        prompts.onDialog = [&](QDialog &dialog) {
            // Notes whether the document's boxes differ from an empty document's while the dialog
            // is open.
            previewShown = !SameSavedBoxes(document.boxes(), VolvelleDocument().boxes());
            PressButton(dialog, "Cancel");
            return dialog.result();
        };
        menu->choose(MenuCommand::ColumnsArrangeWindows);
        QVERIFY(previewShown);
        QCOMPARE(SavedBytesOf(document), saved);
        QVERIFY(!document.modified());
        QVERIFY(!window->history().canUndo());
    }

    void whenNothingFitsTheDialogOffersWhatWould_data()
    {
        QTest::addColumn<QString>("offer");
        // Each row names the offer button the dialog must show and that the test then presses.
        QTest::newRow("diameter") << QStringLiteral("SetDiameter");
        QTest::newRow("text size") << QStringLiteral("SetTextSize");
    }

    // Shrinks the wheel to 110 mm and marks that state as saved, so the final undo must return to
    // it. Arrange is then disabled, and the chosen offer fixes the fit.
    void whenNothingFitsTheDialogOffersWhatWould()
    {
        QFETCH(QString, offer);
        VolvelleWindow *window = openWindow(RealWheels::months);
        VolvelleDocument &document = window->document();
        // Too small a wheel for 12-point month names.
        window->history().push(std::make_unique<SetPrinterInfoCommand>(
            document, MakingSettingsIntoText(document.printerInfo(), [] {
                MakingSettings settings;
                // Only the diameter is set; the other making settings keep their default values.
                settings.diameter.value = 110;
                return settings;
            }()),
            QStringLiteral("Making Settings")));
        // Makes the 110 mm settings the saved baseline that the undo below returns to.
        window->history().markSaved();
        const QByteArray saved = SavedBytesOf(document);
        QString explanation;
        QString buttonText;
        bool arrangeEnabled = true;
        prompts.onDialog = [&](QDialog &dialog) {
            explanation = dialog.findChild<QLabel *>(QStringLiteral("Explanation"))->text();
            arrangeEnabled = dialog.findChild<QPushButton *>(QStringLiteral("Arrange"))->isEnabled();
            auto *button = dialog.findChild<QPushButton *>(offer);
            // Presses the offer only if it is visible in the dialog. An empty buttonText then
            // fails and shows the explanation.
            if (button && button->isVisibleTo(&dialog)) {
                buttonText = button->text();
                PressButton(dialog, qPrintable(offer));
            }
            return dialog.result();
        };
        menu->choose(MenuCommand::ColumnsArrangeWindows);
        QVERIFY(!arrangeEnabled);
        QVERIFY2(!buttonText.isEmpty(), qPrintable(explanation));
        QVERIFY2(explanation.startsWith(QStringLiteral("The windows do not fit on a wheel 110mm across.")),
                 qPrintable(explanation));
        const MakingSettings now = MakingSettingsFromText(document.printerInfo());
        if (offer == QLatin1String("SetDiameter")) {
            // The diameter offer grows the wheel and names the new diameter in its button.
            QVERIFY(now.diameter.millimetres() > 110);
            QVERIFY(buttonText.contains(now.diameter.text()));
        } else {
            // The text size offer keeps 110 mm, shrinks the text below 12 points, and names the
            // new size in its button.
            QCOMPARE(now.diameter.millimetres(), 110.0);
            QVERIFY(document.box(0).boxtextsize < 12.0f);
            QVERIFY(buttonText.contains(QString::number(double(document.box(0).boxtextsize))));
        }
        expectWorks(document);
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Arrange Windows"));
        window->history().undo();
        // One undo returns the saved bytes, so the fix and the arrangement form a single step.
        QCOMPARE(SavedBytesOf(document), saved);
    }

    void importIntoANewDocumentOffersToArrange_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("arranged");
        // Return accepts the dialog's default, which arranges. Escape rejects it.
        QTest::newRow("Enter accepts") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape leaves the boxes") << int(Qt::Key_Escape) << false;
    }

    void importIntoANewDocumentOffersToArrange()
    {
        QFETCH(int, key);
        QFETCH(bool, arranged);
        const QString csv = dir.filePath(QStringLiteral("months.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Eight rows in three columns, imported into a window that has no wheel yet.
            file.write("January,31,Garnet\nFebruary,28,Amethyst\nMarch,31,Aquamarine\nApril,30,Diamond\n"
                       "May,31,Emerald\nJune,30,Pearl\nJuly,31,Ruby\nAugust,31,Peridot\n");
        }
        auto *window = new VolvelleWindow(*menu, prompts);
        menu->setFrontClientOverride(window);
        window->show();
        menu->updateEnabledStates();
        VolvelleDocument &document = window->document();
        prompts.openFiles = {csv};
        QStringList dialogs;
        std::vector<Box> previewed;
        bool offered = false;
        prompts.onDialog = [&](QDialog &dialog) {
            dialogs << dialog.objectName();
            // The first dialog is the import, accepted with its button. Any later one is recorded,
            // checked for the Offer label, and answered with the key.
            if (dialogs.size() == 1) {
                auto *import = dialog.findChild<QPushButton *>(QStringLiteral("ImportButton"));
                if (import)
                    import->click();
                return dialog.result();
            }
            previewed = document.boxes();
            offered = dialog.findChild<QLabel *>(QStringLiteral("Offer")) != nullptr;
            // Shown before the key is sent, so the dialog can receive Return or Escape.
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key(key));
            return dialog.result();
        };
        menu->choose(MenuCommand::FileImportData);
        // Exactly two dialogs: the import, then the arrange offer.
        QCOMPARE(dialogs.size(), 2);
        QVERIFY(offered);
        QCOMPARE(dialogs.last(), QStringLiteral("ArrangeWindowsDialog"));
        QCOMPARE(document.columns(), 3);
        if (arranged) {
            QVERIFY(SameSavedBoxes(document.boxes(), previewed));
            expectWorks(document);
            QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Arrange Windows"));
        } else {
            // Escape leaves the import as the last step, with the boxes where the import put them
            // rather than where the preview showed them.
            QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Import Data"));
            // Back where the import put them, not where the preview showed them.
            QVERIFY(WindowsNeverPlaced(document.boxes(), 3));
            QVERIFY(!SameSavedBoxes(document.boxes(), previewed));
        }
    }

    void coveredWindowsAreOutlinedInTheAssembledView()
    {
        // One short word a row in a window far wider than a 30th of a turn.
        VolvelleWindow *window = openWindow([](VolvelleDocument &document) {
            // Thirty one-word rows at 12 points, so each row gets a narrow slice of the turn.
            std::vector<QStringList> rows(30, QStringList{QStringLiteral("Mon")});
            RealWheels::fill(document, {QStringLiteral("Day")}, rows, 12.0f);
        });
        Box wide = window->document().box(0);
        wide.boxx = 0.35f;
        wide.boxy = 0.3f;
        // Moving the box through a command leaves the fit watcher's report empty. The covered
        // window is shown only by the assembled view's outline.
        window->history().push(std::make_unique<ChangeBoxCommand>(window->document(), 0, window->document().box(0),
                                                                  wide, BoxEdit::Move));
        QCOMPARE(window->fitWatcher().report().count(), 0);
        menu->choose(MenuCommand::ViewAssembledWheel);
        VolvelleCanvas &canvas = window->canvas();
        // Reports whether strong red (red above 180, green and blue below 80) appears within two
        // pixels of the midpoint of the box's top edge.
        const auto redOnEdge = [&](const Box &box) {
            // Halfway along the window's top edge, as the canvas draws it.
            const double turn = box.boxorientation;
            const double x = box.boxx + box.boxdx / 2 * std::cos(turn) - box.boxdy * std::sin(turn);
            // Rotates the local point (boxdx/2, boxdy) by the orientation, in radians, and adds it
            // to the box's position.
            const double y = box.boxy + box.boxdx / 2 * std::sin(turn) + box.boxdy * std::cos(turn);
            const double half = canvas.layerSize() / 2.0;
            // Maps disc units to pixels with the y axis flipped. For example, with layerSize 400
            // at origin (0,0), the point (0.1, 0.1) lands at (220, 180).
            const QPoint at(int(std::lround(canvas.layerOrigin().x() + half + x * half)),
                            int(std::lround(canvas.layerOrigin().y() + half - y * half)));
            const QImage frame = canvas.grab().toImage();
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy) {
                    const QColor c = frame.pixelColor(at + QPoint(dx, dy));
                    if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                        return true;
                }
            return false;
        };
        QVERIFY(redOnEdge(window->document().box(0)));

        prompts.onDialog = [&](QDialog &dialog) {
            PressButton(dialog, "Arrange");
            return dialog.result();
        };
        menu->choose(MenuCommand::ColumnsArrangeWindows);
        expectWorks(window->document());
        // After arranging, nothing is covered, so the outline is gone.
        QVERIFY(!redOnEdge(window->document().box(0)));
    }

    // A covered window on the back is not outlined on the front of the
    // assembled wheel, where it has no window.
    void aCoveredBackWindowIsNotOutlinedOnTheFront()
    {
        VolvelleWindow *window = openWindow([](VolvelleDocument &document) {
            std::vector<QStringList> rows(30, QStringList{QStringLiteral("Mon")});
            RealWheels::fill(document, {QStringLiteral("Day")}, rows, 12.0f);
        });
        VolvelleDocument &document = window->document();
        Box wide = document.box(0);
        wide.boxx = 0.35f;
        wide.boxy = 0.3f;
        wide.face = Face::Back;
        // Only the face differs from the front-face case above, and the check below confirms the
        // window really is covered.
        window->history().push(std::make_unique<ChangeBoxCommand>(document, 0, document.box(0), wide, BoxEdit::Move));
        QVERIFY(!FindCoveredWindows(document.boxes(), document.columns(), document.rows()).empty());
        menu->choose(MenuCommand::ViewAssembledWheel);
        const QImage frame = window->canvas().grab().toImage();
        int red = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                // Counts every strongly red pixel in the whole frame, which must come to none.
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        QCOMPARE(red, 0);
    }

    void importIntoPlacedBoxesOffersNothing()
    {
        VolvelleWindow *window = openWindow(RealWheels::months);
        Box moved = window->document().box(0);
        // Moving box 0 means the boxes already count as placed, so the import must not offer to
        // arrange them.
        moved.boxx = 0.1f;
        window->document().setBox(0, moved);
        const QString csv = dir.filePath(QStringLiteral("three.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a,b,c\nd,e,f\n");
        }
        prompts.openFiles = {csv};
        int dialogs = 0;
        prompts.onDialog = [&](QDialog &dialog) {
            ++dialogs;
            if (auto *import = dialog.findChild<QPushButton *>(QStringLiteral("ImportButton")))
                import->click();
            return dialog.result();
        };
        menu->choose(MenuCommand::FileImportData);
        QCOMPARE(window->document().rows(), 2);
        // Only the import dialog ran, with no arrange offer after it.
        QCOMPARE(dialogs, 1);
    }
};

// Creates the application object and runs each private slot in order.
QTEST_MAIN(ArrangeWindowsTest)
#include "test_arrangewindows.moc"
