#include "ui/editor/FitWatcher.h"

#include "core/document/VolvelleDocument.h"
#include "core/making/MakingSettings.h"

FitWatcher::FitWatcher(VolvelleDocument &document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &FitWatcher::recheck);
    const auto schedule = [this] { pending_.start(); };
    connect(&document_, &VolvelleDocument::layoutContentChanged, this, schedule);
    connect(&document_, &QAbstractItemModel::modelReset, this, schedule);
    connect(&document_, &QAbstractItemModel::dataChanged, this,
            [schedule](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // The notes this watcher writes change other roles; only text counts.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                    schedule();
            });
    pending_.start();
}

const FitReport &FitWatcher::report()
{
    if (pending_.isActive()) {
        pending_.stop();
        recheck();
    }
    return report_;
}

void FitWatcher::recheck()
{
    const std::vector<MisfitCell> misfits =
        CheckFit(document_, MakingSettingsFromText(document_.printerInfo()).diameter);
    report_ = FitReport(misfits);
    QHash<QPoint, QString> notes;
    for (const MisfitCell &cell : misfits)
        notes.insert(QPoint(cell.column, cell.row), QStringLiteral("Does not fit: ") + cell.reason);
    document_.setCellNotes(notes);
    emit reportChanged(report_);
}
