/*
 * Mouse editing on the canvas is tested through real press, move and release events aimed at
 * pixels computed from model coordinates. Each test gets a fresh menu and window, shown and
 * painted once. The new document's box 0 lies at (-0.8, 0.0), is 0.4 wide and 0.1 high, and starts
 * selected. Checks read box 0's saved fields, the drag kind the canvas chose at the press, the
 * modified flags, the undo stack and the hover cursor.
 */
#include "ui/app/Menu.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "support/CanvasMouse.h"
#include "support/ScriptedPrompts.h"

#include <QtTest>
#include <cmath>
#include <memory>

// Mouse editing on the canvas, driven by real mouse events on the widget.
class CanvasTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Menu> menu;
    ScriptedPrompts prompts;
    std::unique_ptr<VolvelleWindow> window;

    VolvelleCanvas &canvas() { return window->canvas(); }
    VolvelleDocument &doc() { return window->document(); }

    QPoint pixelOf(float x, float y) { return CanvasPixelOf(canvas(), x, y); }

    // Maps a widget pixel back to model units through the canvas's out-parameters, so tests
    // measure the exact delta a whole-pixel move makes rather than the rounded one they aimed for.
    QPointF modelOf(const QPoint &pixel)
    {
        float x = 0;
        float y = 0;
        canvas().toModel(pixel, x, y);
        return QPointF(x, y);
    }

    // One move straight to the end, then the release there.
    void drag(const QPoint &from, const QPoint &to) { DragThrough(canvas(), {from, to}); }

private slots:
    void init()
    {
        menu = std::make_unique<Menu>();
        window = std::make_unique<VolvelleWindow>(*menu, prompts);
        window->show();
        canvas().grab(); // one paint builds the polylines the mouse is tested against
    }

    // The window is destroyed before the menu it was built with, the reverse of the order init
    // makes them.
    void cleanup()
    {
        doc().setModified(false);
        window.reset();
        menu.reset();
    }

    void drawnSquareIsTheMouseSquare()
    {
        // A five-pixel margin on each side: 5 + 516 + 5 = 526. Half the layer, 258 pixels, is one
        // model unit, so the right edge's middle is x = 1 and the layer's middle is the origin.
        QCOMPARE(canvas().size(), QSize(526, 526));
        QCOMPARE(canvas().layerSize(), 516);
        QCOMPARE(canvas().layerOrigin(), QPoint(5, 5));
        // The disc's rim as drawn is one model unit from the centre.
        QCOMPARE(modelOf(QPoint(5 + 516, 5 + 258)).x(), 1.0);
        QCOMPARE(modelOf(QPoint(5 + 258, 5 + 258)), QPointF(0, 0));
    }

    // Pixel rounding leaves the delta near (0.1, -0.05) but not exact, so the new position is
    // checked against the measured delta and the size must not change.
    void dragInsideMovesTheBox()
    {
        const QPoint from = pixelOf(-0.6f, 0.05f);
        const QPoint to = pixelOf(-0.5f, 0.0f);
        const QPointF delta = modelOf(to) - modelOf(from);
        drag(from, to);
        QCOMPARE(canvas().dragwhat(), QStringLiteral("box"));
        QVERIFY(std::abs(delta.x() - 0.1) < 0.005 && std::abs(delta.y() + 0.05) < 0.005);
        QCOMPARE(doc().box(0).boxx, float(-0.8f + float(delta.x())));
        QCOMPARE(doc().box(0).boxy, float(0.0f + float(delta.y())));
        QCOMPARE(doc().box(0).boxdx, 0.4f);
        QCOMPARE(doc().box(0).boxdy, 0.1f);
        QVERIFY(doc().modified());
    }

    // The press lies on the box's lower edge at y = 0.0. Five pixels are 5 / 258 ≈ 0.019 units,
    // and pixel up is model up. boxy rises by dy while boxdy falls by dy, so the top edge stays at
    // 0.1 and boxx is untouched.
    void draggingEdgeZeroUpShrinksTheBox()
    {
        const QPoint from = pixelOf(-0.6f, 0.0f);
        const QPoint to = from - QPoint(0, 5); // five pixels up, about 0.02 units
        const float dy = float(modelOf(to).y() - modelOf(from).y());
        drag(from, to);
        QCOMPARE(canvas().dragwhat(), QStringLiteral("size"));
        QVERIFY(std::abs(dy - 0.02f) < 0.002f);
        QCOMPARE(doc().box(0).boxy, 0.0f + dy);
        QCOMPARE(doc().box(0).boxdy, 0.1f - dy);
        QCOMPARE(doc().box(0).boxx, -0.8f);
    }

    // The press is on the box's corner at its origin, which starts an angle drag. Dragging 150
    // pixels, about 0.58 units, straight above it turns the box to about π/2.
    void cornerDragStraightAboveTurnsAQuarter()
    {
        const QPoint corner = pixelOf(-0.8f, 0.0f);
        drag(corner, corner - QPoint(0, 150));
        QCOMPARE(canvas().dragwhat(), QStringLiteral("angle"));
        QVERIFY2(std::abs(doc().box(0).boxorientation - float(M_PI / 2)) < 0.01f,
                 qPrintable(QString::number(doc().box(0).boxorientation)));
    }

    // Each row gives where to press, the drag kind expected at the press, and the offsets the held
    // mouse visits before it returns to the start. An empty list is a plain click.
    void dragThatEndsWhereItBeganChangesNothing_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<QPoint>>("away");
        QTest::newRow("click") << QPointF(-0.6, 0.05) << "box" << QList<QPoint>{};
        QTest::newRow("move away and back")
                << QPointF(-0.6, 0.05) << "box" << QList<QPoint>{{37, -23}, {81, 16}, {-13, 41}, {5, -7}};
        QTest::newRow("resize away and back")
                << QPointF(-0.6, 0.0) << "size" << QList<QPoint>{{0, -5}, {3, -12}, {-2, 9}, {0, 1}};
    }

    // The box must already differ while the mouse is away, and then be restored exactly once the
    // mouse comes back, with no modified flag on the document or window and no undo step.
    void dragThatEndsWhereItBeganChangesNothing()
    {
        QFETCH(QPointF, start);
        QFETCH(QString, kind);
        QFETCH(QList<QPoint>, away);
        const Box before = doc().box(0);
        const QPoint begin = pixelOf(float(start.x()), float(start.y()));
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, begin);
        QCOMPARE(canvas().dragwhat(), kind);
        for (const QPoint &offset : away)
            MoveHeld(canvas(), begin + offset);
        // Away from the start the box follows the mouse live.
        QCOMPARE(doc().box(0).sameSavedFields(before), away.isEmpty());
        MoveHeld(canvas(), begin);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, begin);

        // Back to the last bit: nine digits tell any two floats apart.
        const auto exactly = [](const Box &box) {
            QStringList fields;
            for (const float value : {box.boxx, box.boxy, box.boxdx, box.boxdy, box.boxorientation})
                fields << QString::number(value, 'g', 9);
            return fields.join(QLatin1Char(' '));
        };
        QCOMPARE(exactly(doc().box(0)), exactly(before));
        QVERIFY(doc().box(0).sameSavedFields(before));
        QVERIFY(!doc().modified());
        QVERIFY(!window->isWindowModified());
        QCOMPARE(window->history().stack().count(), 0);
    }

    // The press at (0.5, 0.5) hits no box, so the selection is dropped and box 0 stays where it
    // was.
    void pressOnEmptyCanvasDeselects()
    {
        QCOMPARE(window->curbox(), 0);
        drag(pixelOf(0.5f, 0.5f), pixelOf(0.6f, 0.6f));
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(doc().box(0).boxx, -0.8f);
        QVERIFY(!doc().modified());
    }

    // The same press picks box 0 while it is selected, but box 1, the one drawn on top, once
    // nothing is selected. The repaint before each press rebuilds the polylines it is tested
    // against.
    void selectedBoxWinsOverABoxAboveIt()
    {
        window->DoNewBox("Second", true); // box 1 lies exactly on box 0 and is drawn above it
        window->SelectBox(0);
        canvas().grab();
        const QPoint inside = pixelOf(-0.6f, 0.05f);
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, inside);
        QCOMPARE(window->curbox(), 0);
        window->SelectBox(-1);
        canvas().grab();
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, inside);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, inside);
        QCOMPARE(window->curbox(), 1);
    }

    // Each hover cursor matches the drag the earlier tests start at that point: a bitmap cursor on
    // the lower edge, a different bitmap cursor on the corner, and the arrow inside the box.
    void hoverCursorShowsWhatAPressWouldDo()
    {
        QTest::mouseMove(&canvas(), pixelOf(-0.6f, 0.0f));
        QCOMPARE(canvas().cursor().shape(), Qt::BitmapCursor);
        const QPixmap scaler = canvas().cursor().pixmap();
        QTest::mouseMove(&canvas(), pixelOf(-0.8f, 0.0f));
        QCOMPARE(canvas().cursor().shape(), Qt::BitmapCursor);
        QVERIFY(canvas().cursor().pixmap().toImage() != scaler.toImage());
        QTest::mouseMove(&canvas(), pixelOf(-0.6f, 0.05f));
        QCOMPARE(canvas().cursor().shape(), Qt::ArrowCursor);
    }

    // The text and the taller box make the text layer visibly differ from the front. The preview
    // lasts for one paint only: the next grab equals the front again.
    void previewShowsTheTextLayerOnce()
    {
        doc().setCell(0, 0, "Hello");
        Box tall = doc().box(0);
        tall.boxdy = 0.3f;
        doc().setBox(0, tall);
        const QImage front = canvas().grab().toImage();
        canvas().showPreviewOnce();
        QVERIFY(canvas().showingPreview());
        const QImage preview = canvas().grab().toImage();
        QVERIFY(!canvas().showingPreview());
        QVERIFY(preview != front);
        QCOMPARE(canvas().grab().toImage(), front);
    }
};

QTEST_MAIN(CanvasTest)
#include "test_canvas.moc"
