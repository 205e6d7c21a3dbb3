#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>

// The top-level windows of one kind that are on screen now.
template <typename T> QList<T *> ShownWindows()
{
    QList<T *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(w); window && window->isVisible())
            found.append(window);
    return found;
}
