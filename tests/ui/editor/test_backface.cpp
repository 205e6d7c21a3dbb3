#include "core/document/BoxPolylines.h"
#include "core/document/VolvelleDocument.h"
#include "support/BoxFixtures.h"
#include "support/CanvasMouse.h"
#include "support/ScriptedPrompts.h"
#include "ui/app/Menu.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/TableCommands.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

// The back face in a real window: the view and its keys, editing there and
// only there, Move to Other Face, and new columns on the face shown.
class BackFaceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    ScriptedPrompts prompts;
    std::unique_ptr<VolvelleWindow> window;

    VolvelleCanvas &canvas() { return window->canvas(); }
    VolvelleDocument &doc() { return window->document(); }
    QPoint pixelOf(float x, float y) { return CanvasPixelOf(canvas(), x, y); }
    QColor shownAt(float x, float y) { return canvas().grab().toImage().pixelColor(pixelOf(x, y)); }
    void choose(MenuCommand item)
    {
        menu->updateEnabledStates();
        menu->choose(item);
    }

    // Inside the front window and inside the back window, as each face sees it.
    static constexpr float frontX = -0.6f, frontY = -0.3f;
    static constexpr float backX = 0.5f, backY = 0.35f;

    // Column 0 on the front, low on the left; column 1 on the back, high on
    // the right. Three rows, so each face also shows grey row copies.
    void fillDocument()
    {
        DocumentContents contents;
        contents.headings = QStringList{QStringLiteral("Front"), QStringLiteral("Back")};
        Box back = makeBox(0.3f, 0.3f, 0.4f, 0.1f);
        back.face = Face::Back;
        contents.boxes = {makeBox(-0.8f, -0.35f, 0.4f, 0.1f), back};
        contents.rows = {{"a", "b"}, {"c", "d"}, {"e", "f"}};
        doc().replaceContents(contents, QImage());
    }

    // How many dark pixels the canvas shows in its top-left corner, where the note goes.
    int darkPixelsInCorner()
    {
        const QImage shown = canvas().grab().toImage();
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        return dark;
    }

    void pressAndRelease(const QPoint &at)
    {
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, at);
    }

private slots:
    void init()
    {
        menu = std::make_unique<Menu>();
        window = std::make_unique<VolvelleWindow>(*menu, prompts);
        menu->setFrontClientOverride(window.get());
        fillDocument();
        window->clearSelection(); // as after opening a file
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        canvas().grab();
    }

    void cleanup()
    {
        doc().setModified(false);
        window.reset();
        menu.reset();
    }

    void ctrl4ShowsTheBackAndCtrl1TheFront()
    {
        const QColor grey(128, 128, 128);
        QCOMPARE(shownAt(frontX, frontY), grey);
        QCOMPARE(shownAt(backX, backY), QColor(Qt::white));

        QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(window->layerView(), LayerView::Back);
        QCOMPARE(window->shownFace(), Face::Back);
        menu->updateEnabledStates();
        QVERIFY(menu->item(MenuCommand::ViewBackFace)->isChecked());
        QVERIFY(!menu->item(MenuCommand::ViewFrontLayer)->isChecked());
        QCOMPARE(shownAt(backX, backY), grey);
        QCOMPARE(shownAt(frontX, frontY), QColor(Qt::white));
        // The back window's row copies are drawn too, a third of a turn apart.
        const double third = -2.0 * M_PI / 3.0;
        const float cx = float(backX * std::cos(third) - backY * std::sin(third));
        const float cy = float(backX * std::sin(third) + backY * std::cos(third));
        QCOMPARE(shownAt(cx, cy), RowCopies::fill());
        QVERIFY(darkPixelsInCorner() > 20); // the note that says so

        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(window->layerView(), LayerView::Front);
        QCOMPARE(shownAt(frontX, frontY), grey);
        QCOMPARE(shownAt(backX, backY), QColor(Qt::white));

        // A wheel with no back window shows no note on its front.
        doc().setBox(1, makeBox(0.3f, 0.3f, 0.4f, 0.1f));
        QVERIFY(!doc().isDoubleSided());
        QCOMPARE(darkPixelsInCorner(), 0);
    }

    void eachFaceEditsOnlyItsOwnBoxes_data()
    {
        QTest::addColumn<bool>("onBack");
        QTest::addColumn<QPointF>("pressed");
        QTest::addColumn<int>("column");
        QTest::newRow("front window, front view") << false << QPointF(frontX, frontY) << 0;
        QTest::newRow("back window, front view") << false << QPointF(backX, backY) << -1;
        QTest::newRow("back window, back view") << true << QPointF(backX, backY) << 1;
        QTest::newRow("front window, back view") << true << QPointF(frontX, frontY) << -1;
    }

    void eachFaceEditsOnlyItsOwnBoxes()
    {
        QFETCH(bool, onBack);
        QFETCH(QPointF, pressed);
        QFETCH(int, column);
        choose(onBack ? MenuCommand::ViewBackFace : MenuCommand::ViewFrontLayer);
        canvas().grab();
        const std::vector<Box> before{doc().box(0), doc().box(1)};
        const QPoint from = pixelOf(float(pressed.x()), float(pressed.y()));
        DragThrough(canvas(), {from, from + QPoint(20, 10)});
        QCOMPARE(window->curbox(), column);
        for (int i = 0; i < 2; ++i) {
            const bool moved = i == column;
            QCOMPARE(doc().box(i).sameSavedFields(before[size_t(i)]), !moved);
            if (moved) {
                QVERIFY(doc().box(i).boxx > before[size_t(i)].boxx);
                QVERIFY(doc().box(i).boxy < before[size_t(i)].boxy);
                QCOMPARE(doc().box(i).face, before[size_t(i)].face);
            }
        }
        QCOMPARE(window->history().stack().count(), column < 0 ? 0 : 1);
    }

    void aBoxOnTheOtherFaceIsNeverTheCanvasSelection()
    {
        choose(MenuCommand::ViewBackFace);
        // The table may still choose the front column, for its formats.
        window->SelectBox(0);
        QCOMPARE(window->curbox(), 0);
        QCOMPARE(window->shownCurbox(), -1);
        QCOMPARE(shownAt(frontX, frontY), QColor(Qt::white));
        const Box before = doc().box(0);
        // Neither the keys nor a press where it lies reach it.
        canvas().setFocus();
        QTest::keyClick(&canvas(), Qt::Key_Right);
        DragThrough(canvas(), {pixelOf(frontX, frontY), pixelOf(frontX + 0.1f, frontY)});
        QVERIFY(doc().box(0).sameSavedFields(before));
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(window->history().stack().count(), 0);
    }

    void showingTheOtherFaceDropsTheSelection()
    {
        window->SelectBox(0);
        choose(MenuCommand::ViewTextLayer); // the text layer is the front's
        QCOMPARE(window->curbox(), 0);
        choose(MenuCommand::ViewBackFace);
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(doc().markedColumn(), -1);
        window->SelectBox(1);
        QCOMPARE(window->shownCurbox(), 1);
        QCOMPARE(shownAt(backX, backY), window->renderer().highlight());
        choose(MenuCommand::ViewFrontLayer);
        QCOMPARE(window->curbox(), -1);
    }

    void textLayerShowsTheSideUnderTheCoverLastShown()
    {
        const auto textViewAfter = [&](MenuCommand cover) {
            choose(cover);
            choose(MenuCommand::ViewTextLayer);
            return canvas().drawnDisc();
        };
        QCOMPARE(textViewAfter(MenuCommand::ViewBackFace), std::optional<Disc>(Disc::TextBack));
        QCOMPARE(window->shownFace(), Face::Back);
        QCOMPARE(VolvelleCanvas::faceNote(Disc::TextBack, true).isEmpty(), false);
        QVERIFY(darkPixelsInCorner() > 0);
        QCOMPARE(textViewAfter(MenuCommand::ViewFrontLayer), std::optional<Disc>(Disc::Text));

        // With no window on the back there is no back side to show.
        Box front = doc().box(1);
        front.face = Face::Front;
        doc().setBox(1, front);
        QCOMPARE(textViewAfter(MenuCommand::ViewBackFace), std::optional<Disc>(Disc::Text));
        QCOMPARE(darkPixelsInCorner(), 0);
    }

    void moveToOtherFaceIsOneStepThatKeepsThePlace()
    {
        window->SelectBox(-1);
        menu->updateEnabledStates();
        QVERIFY(!menu->item(MenuCommand::ColumnsMoveToOtherFace)->isEnabled());
        window->SelectBox(0);
        menu->updateEnabledStates();
        QVERIFY(menu->item(MenuCommand::ColumnsMoveToOtherFace)->isEnabled());

        const Box before = doc().box(0);
        choose(MenuCommand::ColumnsMoveToOtherFace);
        Box expected = before;
        expected.face = Face::Back;
        QVERIFY(doc().box(0).sameSavedFields(expected));
        QCOMPARE(window->history().stack().count(), 1);
        QCOMPARE(window->history().undoCaption(), QStringLiteral("Undo Move to Other Face"));
        // Gone from the face shown, it is no longer selected nor drawn.
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(shownAt(frontX, frontY), QColor(Qt::white));
        menu->updateEnabledStates();
        QVERIFY(!menu->item(MenuCommand::ColumnsMoveToOtherFace)->isEnabled());

        // Seen from the back it lies where it lay seen from the front.
        choose(MenuCommand::ViewBackFace);
        canvas().grab();
        pressAndRelease(pixelOf(frontX, frontY));
        QCOMPARE(window->curbox(), 0);

        choose(MenuCommand::EditUndo);
        QVERIFY(doc().box(0).sameSavedFields(before));
        QCOMPARE(doc().box(0).face, Face::Front);
        QVERIFY(!doc().modified());
        choose(MenuCommand::EditRedo);
        QVERIFY(doc().box(0).sameSavedFields(expected));

        // The table tells a back window's column by its italic heading.
        const auto headingFont = [&](int column) {
            return doc().headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>();
        };
        QVERIFY(headingFont(0).italic());
        QVERIFY(!doc().headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty());
        choose(MenuCommand::EditUndo);
        QVERIFY(!headingFont(0).italic());
        QVERIFY(doc().headerData(0, Qt::Horizontal, Qt::ToolTipRole).isNull());
        choose(MenuCommand::EditRedo);

        // A box chosen in the table from the other face comes to the face shown, still selected.
        choose(MenuCommand::ViewFrontLayer);
        window->SelectBox(1);
        choose(MenuCommand::ColumnsMoveToOtherFace);
        QCOMPARE(doc().box(1).face, Face::Front);
        QCOMPARE(window->shownCurbox(), 1);
        QCOMPARE(shownAt(backX, backY), window->renderer().highlight());
    }

    void newColumnsGoOnTheFaceShown()
    {
        choose(MenuCommand::ViewBackFace);
        prompts.textAnswers = QStringList{QStringLiteral("Price"), QStringLiteral("Cost")};
        choose(MenuCommand::ColumnsInsert);
        QCOMPARE(doc().columns(), 3);
        QCOMPARE(doc().box(2).face, Face::Back);
        QCOMPARE(window->shownCurbox(), 2);
        QCOMPARE(shownAt(-0.6f, 0.05f), window->renderer().highlight());

        choose(MenuCommand::ViewFrontLayer);
        choose(MenuCommand::ColumnsInsert);
        QCOMPARE(doc().box(3).face, Face::Front);

        // Columns a paste adds are new columns too.
        choose(MenuCommand::ViewBackFace);
        QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\r\n"));
        window->table().setCurrentIndex(doc().index(0, 3));
        window->tableCommands().paste();
        QCOMPARE(doc().columns(), 5);
        QCOMPARE(doc().cell(0, 4), QStringLiteral("y"));
        QCOMPARE(doc().box(4).face, Face::Back);
    }
};

QTEST_MAIN(BackFaceTest)
#include "test_backface.moc"
