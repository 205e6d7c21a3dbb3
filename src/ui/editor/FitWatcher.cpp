#include "ui/editor/FitWatcher.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/PageSetup.h"

#include <utility>

FitWatcher::FitWatcher(VolvelleDocument &document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &FitWatcher::recheck);
    const auto scheduleWhole = [this] {
        wholeCheckDue_ = true;
        pending_.start();
    };
    // A box moved or turned (every step of a drag) measures its cells as
    // before; the content change that follows it is then no reason to check.
    connect(&document_, &VolvelleDocument::boxChanged, this, [this](int column, const Box &before) {
        skipNextLayoutChange_ = SameFitMeasure(before, document_.box(column));
    });
    connect(&document_, &VolvelleDocument::layoutContentChanged, this, [this, scheduleWhole] {
        if (std::exchange(skipNextLayoutChange_, false))
            return;
        scheduleWhole();
    });
    connect(&document_, &QAbstractItemModel::modelReset, this, scheduleWhole);
    connect(&document_, &QAbstractItemModel::dataChanged, this,
            [this, scheduleWhole](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                  const QList<int> &roles) {
                // The notes this watcher writes change other roles; only text counts.
                if (!VolvelleDocument::IsTextChange(roles))
                    return;
                if (topLeft != bottomRight) {
                    scheduleWhole();
                    return;
                }
                editedCells_.insert(QPoint(topLeft.column(), topLeft.row()));
                pending_.start();
            });
    pending_.start();
}

FitWatcher::~FitWatcher() = default;

const FitReport &FitWatcher::report()
{
    if (pending_.isActive()) {
        pending_.stop();
        finishing_ = true;
        recheck();
        finishing_ = false;
    }
    return report_;
}

void FitWatcher::recheck()
{
    if (wholeCheckDue_) {
        wholeCheck_ = std::make_unique<FitCheckInParts>(document_,
                                                        document_.pageSetup().making().diameter);
        wholeCheckDue_ = false;
    }
    if (wholeCheck_) {
        // A large table is checked a slice at a time between the window's
        // events; the notes change once the whole check is done.
        if (!wholeCheck_->run(finishing_ ? -1 : sliceMilliseconds)) {
            pending_.start();
            return;
        }
        report_ = FitReport(wholeCheck_->misfits());
        wholeCheck_.reset();
    }
    // Cells edited while the whole check ran may lie behind where it was.
    checkEditedCells();
    editedCells_.clear();
    QHash<QPoint, QString> notes;
    const QHash<QPoint, QString> &reasons = report_.reasons();
    for (auto it = reasons.constBegin(); it != reasons.constEnd(); ++it)
        notes.insert(it.key(), QStringLiteral("Does not fit: ") + it.value());
    document_.setCellNotes(notes);
    emit reportChanged(report_);
}

void FitWatcher::checkEditedCells()
{
    const Length diameter = document_.pageSetup().making().diameter;
    for (const QPoint &cell : std::as_const(editedCells_))
        report_.setReason(cell.y(), cell.x(), CheckCellFit(document_, diameter, cell.y(), cell.x()));
}
