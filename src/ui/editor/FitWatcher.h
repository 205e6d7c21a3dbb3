#pragma once

#include "core/render/FitCheck.h"

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QTimer>

class VolvelleDocument;

// Keeps the fit check of one document current: after any change of its
// cells, boxes or diameter (several changes in one go are checked once, when
// the event loop is next idle) it marks the cells that do not fit in the
// document's cell notes and reports the result. An edit of single cells
// measures only those cells, since a whole check of a large table takes seconds.
class FitWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FitWatcher(VolvelleDocument &document, QObject *parent = nullptr);

    // Checks now if a change is waiting, so the report is current.
    const FitReport &report();

signals:
    void reportChanged(const FitReport &report);

private:
    void recheck();
    void checkWhole();
    void checkEditedCells();

    VolvelleDocument &document_;
    FitReport report_;
    QTimer pending_;
    bool wholeCheckDue_ = true;
    bool skipNextLayoutChange_ = false;
    QSet<QPoint> editedCells_; // QPoint(column, row)
};
