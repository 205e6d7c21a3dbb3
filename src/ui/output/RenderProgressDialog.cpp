/*
 * Runs a job on a QThread while a local event loop keeps the windows repainting, with a
 * QProgressDialog that shows once 400 ms have passed. The three public functions all go through
 * runWithDialog: the plain render offers no Cancel, while the other two share an atomic flag on
 * the stack that Cancel sets and that the job itself must poll. The caller stays blocked until the
 * worker thread has ended, so every reference the lambdas capture stays valid throughout.
 */
#include "ui/output/RenderProgressDialog.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <memory>

namespace {

// Runs the work on a worker thread while a progress dialog may show; the
// dialog offers Cancel when `cancel` is given.
void runWithDialog(QWidget *parent, const std::function<void()> &work, std::atomic_bool *cancel)
{
    // The thread captures work by reference; this holds because runWithDialog waits for the thread
    // before it returns.
    std::unique_ptr<QThread> worker(QThread::create([&work] { work(); }));

    // A range of 0 to 0 shows a busy indicator rather than a percentage, and an empty cancel text
    // gives the dialog no Cancel button.
    QProgressDialog progress(QObject::tr("Drawing the picture…"), cancel ? QObject::tr("Cancel") : QString(), 0,
                             0, parent);
    progress.setWindowTitle(QObject::tr("Orbiscribe"));
    // With Cancel the dialog takes input, so nothing else may meanwhile.
    progress.setWindowModality(cancel ? Qt::ApplicationModal : Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    QEventLoop loop;
    // Connected before the thread starts, so a job that ends at once still quits the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    if (cancel)
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [cancel] { *cancel = true; });
    worker->start();
    progress.setValue(0);
    // A job already finished skips the loop; without Cancel, user input is left out so the windows
    // repaint but take no clicks or keys.
    if (!worker->isFinished())
        loop.exec(cancel ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Joins the thread after the loop quits, so the QThread is never destroyed while still
    // running.
    worker->wait();
}

} // namespace

QImage RenderWithProgress(QWidget *parent, const std::function<QImage()> &work)
{
    QImage result;
    runWithDialog(parent, [&result, &work] { result = work(); }, nullptr);
    return result;
}

bool RenderWithProgress(QWidget *parent, const std::function<QImage(const std::atomic_bool &)> &work,
                        QImage &picture)
{
    QImage result;
    if (!RunWithProgress(parent, [&result, &work](const std::atomic_bool &cancel) { result = work(cancel); }))
        return false;
    // Reached only when Cancel was never pressed; after a cancel, picture keeps its old value.
    picture = std::move(result);
    return true;
}

bool RunWithProgress(QWidget *parent, const std::function<void(const std::atomic_bool &)> &work)
{
    std::atomic_bool cancelled{false};
    runWithDialog(parent, [&work, &cancelled] { work(cancelled); }, &cancelled);
    // A press of Cancel makes this false even when the job had already reached its end.
    return !cancelled;
}
