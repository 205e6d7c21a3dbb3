#pragma once

#include <QImage>
#include <atomic>
#include <functional>

class QWidget;

// Runs a picture-making job on a worker thread. While it runs, a progress
// dialog shows (after a short delay) and the windows keep repainting; input
// to the parent waits. Returns the job's picture.
QImage RenderWithProgress(QWidget *parent, const std::function<QImage()> &work);

// The same with a Cancel button: pressing it sets the flag the job watches,
// and false is returned once the job has stopped; `picture` is then left
// untouched. True, with the job's picture, when it ran to its end.
bool RenderWithProgress(QWidget *parent, const std::function<QImage(const std::atomic_bool &)> &work,
                        QImage &picture);

// The same for any job with a Cancel button: false once a cancelled job has
// stopped, true when it ran to its end.
bool RunWithProgress(QWidget *parent, const std::function<void(const std::atomic_bool &)> &work);
