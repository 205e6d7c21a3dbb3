#include "ui/output/RenderProgressDialog.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <memory>

namespace {

// Runs the work on a worker thread while a progress dialog may show; the
// dialog offers Cancel when `cancel` is given.
QImage runWithDialog(QWidget *parent, const std::function<QImage()> &work, std::atomic_bool *cancel)
{
    QImage result;
    std::unique_ptr<QThread> worker(QThread::create([&result, &work] { result = work(); }));

    QProgressDialog progress(QObject::tr("Drawing the picture…"), cancel ? QObject::tr("Cancel") : QString(), 0,
                             0, parent);
    progress.setWindowTitle(QObject::tr("Orbiscribe"));
    // With Cancel the dialog takes input, so nothing else may meanwhile.
    progress.setWindowModality(cancel ? Qt::ApplicationModal : Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    if (cancel)
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [cancel] { *cancel = true; });
    worker->start();
    progress.setValue(0);
    if (!worker->isFinished())
        loop.exec(cancel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    return result;
}

} // namespace

QImage RenderWithProgress(QWidget *parent, const std::function<QImage()> &work)
{
    return runWithDialog(parent, work, nullptr);
}

bool RenderWithProgress(QWidget *parent, const std::function<QImage(const std::atomic_bool &)> &work,
                        QImage &picture)
{
    std::atomic_bool cancelled{false};
    QImage result = runWithDialog(parent, [&work, &cancelled] { return work(cancelled); }, &cancelled);
    if (cancelled)
        return false;
    picture = std::move(result);
    return true;
}
