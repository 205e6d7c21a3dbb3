#pragma once

#include "ui/editor/VolvelleWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

// Deletes every editor window a test left open, unasked: their documents are
// marked unmodified first so no close question is waiting.
inline void DeleteEveryEditorWindow()
{
    QList<QPointer<VolvelleWindow>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<VolvelleWindow *>(w))
            windows.append(window);
    for (const QPointer<VolvelleWindow> &window : windows)
        if (window) {
            window->document().setModified(false);
            delete window.data();
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
