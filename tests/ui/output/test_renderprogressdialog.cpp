/*
 * Exercises off-thread rendering. RenderWithProgress must hand back whatever its callable builds
 * while the caller's events keep being handled. A LayerJob's renderText and renderFront must
 * return a null QImage once their cancel flag is set. A job built from a document and its
 * LayerRenderer must produce the same pictures the renderer draws directly.
 */
#include "core/document/VolvelleDocument.h"
#include "core/render/LayerJob.h"
#include "core/render/LayerRenderer.h"
#include "ui/output/RenderProgressDialog.h"

#include <QThread>
#include <QTimer>
#include <QtTest>

// Long renders run on a worker thread while the windows keep repainting, and
// draw exactly what the window's own renderer draws.
class RenderProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void eventsKeepFlowingWhileTheWorkRuns()
    {
        bool timerFired = false;
        // The 20 ms timer can only fire during the callable's 300 ms sleep if RenderWithProgress
        // keeps processing events while it waits; otherwise timerFired is still false at the
        // check.
        QTimer::singleShot(20, [&] { timerFired = true; });
        const QImage result = RenderWithProgress(nullptr, [] {
            QThread::msleep(300);
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::red);
            return picture;
        });
        QVERIFY(timerFired);
        QCOMPARE(result.size(), QSize(40, 30));
        QCOMPARE(result.pixelColor(5, 5), QColor(Qt::red));
    }

    void aSetCancelFlagGivesNoPicture()
    {
        VolvelleDocument document;
        document.insertEmptyRow(1);
        document.setCell(0, 0, "Monday");
        LayerRenderer renderer(document);
        const LayerJob job = LayerJob::from(document, renderer, -1);
        std::atomic_bool cancel{false};
        // Both renders are first made with the flag false, so the null images after it is set come
        // from the flag and not from the one-cell document.
        QVERIFY(!job.renderText(200, 1.0f, &cancel).isNull());
        QVERIFY(!job.renderFront(200, &cancel).isNull());
        cancel = true;
        QVERIFY(job.renderText(200, 1.0f, &cancel).isNull());
        QVERIFY(job.renderFront(200, &cancel).isNull());
    }

    void jobDrawsWhatTheWindowDraws()
    {
        VolvelleDocument document;
        document.setCell(0, 0, "Monday");
        document.insertEmptyRow(1);
        document.setCell(1, 0, "Tuesday");
        document.appendColumn("Second", Box::newBox());
        Box turned = document.box(1);
        turned.boxorientation = 0.7f;
        turned.boxdy = 0.2f;
        document.setBox(1, turned);
        document.setCell(0, 1, "Sun");
        LayerRenderer renderer(document);
        const LayerJob job = LayerJob::from(document, renderer, 1);

        // The renderer draws first, so the polyline count recorded next is what its own render
        // left in the document.
        const QImage front = renderer.CreateFrontPage(300, false, 1);
        const QImage text = renderer.CreateTextPage(300, 1.5f, 1);
        const int numberWithCopies = document.box(1).boxpolylinenumber;
        QCOMPARE(RenderWithProgress(nullptr, [&] { return job.renderFront(300); }), front);
        QCOMPARE(RenderWithProgress(nullptr, [&] { return job.renderText(300, 1.5f); }), text);
        // The job works on its own copy: the window's polylines stay as its last render left them.
        QCOMPARE(document.box(1).boxpolylinenumber, numberWithCopies);
        QCOMPARE(renderer.currentList().nlines, 2);
    }
};

QTEST_MAIN(RenderProgressTest)
#include "test_renderprogressdialog.moc"
