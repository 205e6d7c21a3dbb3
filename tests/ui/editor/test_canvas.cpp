#include "ui/app/Menu.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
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

    // The canvas pixel nearest to a model point, through the drawn square.
    QPoint pixelOf(float x, float y)
    {
        const int size = canvas().layerSize();
        const QPoint origin = canvas().layerOrigin();
        const double half = size / 2.0;
        return QPoint(int(std::lround(origin.x() + half + x * half)), int(std::lround(origin.y() + half - y * half)));
    }

    QPointF modelOf(const QPoint &pixel)
    {
        float x = 0;
        float y = 0;
        canvas().toModel(pixel, x, y);
        return QPointF(x, y);
    }

    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas().mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&canvas(), &move);
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to);
    }

private slots:
    void init()
    {
        menu = std::make_unique<Menu>();
        window = std::make_unique<VolvelleWindow>(*menu, prompts);
        window->show();
        canvas().grab(); // one paint builds the polylines the mouse is tested against
    }

    void cleanup()
    {
        doc().setModified(false);
        window.reset();
        menu.reset();
    }

    void drawnSquareIsTheMouseSquare()
    {
        QCOMPARE(canvas().size(), QSize(526, 526));
        QCOMPARE(canvas().layerSize(), 516);
        QCOMPARE(canvas().layerOrigin(), QPoint(5, 5));
        // The disc's rim as drawn is one model unit from the centre.
        QCOMPARE(modelOf(QPoint(5 + 516, 5 + 258)).x(), 1.0);
        QCOMPARE(modelOf(QPoint(5 + 258, 5 + 258)), QPointF(0, 0));
    }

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

    void cornerDragStraightAboveTurnsAQuarter()
    {
        const QPoint corner = pixelOf(-0.8f, 0.0f);
        drag(corner, corner - QPoint(0, 150));
        QCOMPARE(canvas().dragwhat(), QStringLiteral("angle"));
        QVERIFY2(std::abs(doc().box(0).boxorientation - float(M_PI / 2)) < 0.01f,
                 qPrintable(QString::number(doc().box(0).boxorientation)));
    }

    void dragToTheSamePlaceChangesNothing()
    {
        const QPoint inside = pixelOf(-0.6f, 0.05f);
        drag(inside, inside);
        QCOMPARE(doc().box(0).boxx, -0.8f);
        QVERIFY(!doc().modified());
    }

    void pressOnEmptyCanvasDeselects()
    {
        QCOMPARE(window->curbox(), 0);
        drag(pixelOf(0.5f, 0.5f), pixelOf(0.6f, 0.6f));
        QCOMPARE(window->curbox(), -1);
        QCOMPARE(doc().box(0).boxx, -0.8f);
        QVERIFY(!doc().modified());
    }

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
