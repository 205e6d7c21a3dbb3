#include "ui/output/RenderProgressDialog.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <memory>

QImage RenderWithProgress(QWidget *parent, const std::function<QImage()> &work)
{
    QImage result;
    std::unique_ptr<QThread> worker(QThread::create([&result, &work] { result = work(); }));

    QProgressDialog progress(QObject::tr("Drawing the picture…"), QString(), 0, 0, parent);
    progress.setWindowTitle(QObject::tr("Orbiscribe"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);

    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.setValue(0);
    if (!worker->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    return result;
}
