#pragma once

#include "core/render/FitCheck.h"

#include <QObject>
#include <QPoint>
#include <QSet>
#include <QTimer>
#include <memory>

class VolvelleDocument;

// Keeps the fit check of one document current: after any change of its
// cells, boxes or diameter (several changes in one go are checked once, when
// the event loop is next idle) it marks the cells that do not fit in the
// document's cell notes and reports the result. An edit of single cells
// measures only those cells, since a whole check of a large table takes seconds;
// a whole check runs in slices between the window's events.
class FitWatcher : public QObject
{
    Q_OBJECT

public:
    explicit FitWatcher(VolvelleDocument &document, QObject *parent = nullptr);
    ~FitWatcher() override;

    // Checks now if a change is waiting, so the report is current.
    const FitReport &report();

signals:
    void reportChanged(const FitReport &report);

private:
    void recheck();
    void checkEditedCells();

    // How long one slice of a whole check may hold the window up.
    static constexpr int sliceMilliseconds = 30;

    VolvelleDocument &document_;
    FitReport report_;
    QTimer pending_;
    bool wholeCheckDue_ = true;
    bool finishing_ = false;                    // report() wants the result now
    std::unique_ptr<FitCheckInParts> wholeCheck_; // a whole check under way
    bool skipNextLayoutChange_ = false;
    QSet<QPoint> editedCells_; // QPoint(column, row)
};
