#pragma once

#include <QImage>
#include <functional>

class QWidget;

// Runs a picture-making job on a worker thread. While it runs, a progress
// dialog shows (after a short delay) and the windows keep repainting; input
// to the parent waits. Returns the job's picture.
QImage RenderWithProgress(QWidget *parent, const std::function<QImage()> &work);
