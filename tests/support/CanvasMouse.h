#pragma once

#include "ui/editor/VolvelleCanvas.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QtTest>
#include <cmath>

// The canvas pixel nearest to a model point, through the drawn square.
inline QPoint CanvasPixelOf(const VolvelleCanvas &canvas, float x, float y)
{
    const double half = canvas.layerSize() / 2.0;
    const QPoint origin = canvas.layerOrigin();
    return QPoint(int(std::lround(origin.x() + half + x * half)), int(std::lround(origin.y() + half - y * half)));
}

// The mouse moves to `at` with the left button held down.
inline void MoveHeld(VolvelleCanvas &canvas, const QPoint &at, Qt::KeyboardModifiers keys = {})
{
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
    QApplication::sendEvent(&canvas, &move);
}

// A drag by real mouse events: the left button goes down on the first point,
// the mouse moves with it held through every later point, and it comes up on
// the last one.
inline void DragThrough(VolvelleCanvas &canvas, const QList<QPoint> &path, Qt::KeyboardModifiers keys = {})
{
    if (path.isEmpty())
        return;
    QTest::mousePress(&canvas, Qt::LeftButton, keys, path.first());
    for (qsizetype i = 1; i < path.size(); ++i)
        MoveHeld(canvas, path[i], keys);
    QTest::mouseRelease(&canvas, Qt::LeftButton, keys, path.last());
}

// A straight drag in four even moves.
inline void DragInSteps(VolvelleCanvas &canvas, const QPoint &from, const QPoint &to, Qt::KeyboardModifiers keys = {})
{
    QList<QPoint> path{from};
    for (int step = 1; step <= 4; ++step)
        path.append(from + (to - from) * step / 4);
    DragThrough(canvas, path, keys);
}
