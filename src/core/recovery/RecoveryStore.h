#pragma once

#include "core/recovery/RecoveryCopy.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>
#include <vector>

class QLockFile;

// The folder of recovery copies beside the user's data. A running program
// holds a lock file of its own there and names its copies after it, so the
// copies of a program that is no longer running (killed, crashed, the power
// cut) are told apart from those of one still at work. Copies are written and
// removed in the order asked, on one worker thread: the caller only hands
// over a snapshot.
class RecoveryStore : public QObject
{
    Q_OBJECT

public:
    // An empty folder turns recovery copies off.
    explicit RecoveryStore(const QString &folder, QObject *parent = nullptr);
    // Waits for every write and removal still queued.
    ~RecoveryStore() override;

    // "recovery" in the application's data folder; "" when there is none.
    static QString defaultFolder();

    // A path for a new copy of this program; "" when the folder cannot be used.
    QString newCopyPath();
    // Queues writing the copy to `path` through the checked write, which
    // leaves the previous copy whole when it fails. A write of the same path
    // still waiting is replaced by this one.
    void write(const QString &path, RecoveryCopy copy);
    // Queues removing the copy, after any write queued before.
    void remove(const QString &path);
    // Returns once everything queued so far is done.
    void waitForIdle();

    struct LeftOver
    {
        QString copyPath;
        QString documentPath; // "" for a document never saved
        QDateTime written;
    };
    // Copies left by programs that are no longer running, oldest first, that
    // are newer than their document's file. A copy older than its file is
    // removed: the file has been written since.
    std::vector<LeftOver> leftOvers();
    // Renames a left-over copy into this program's name, so that a program
    // started later does not offer it while this one keeps it. The new path,
    // or "" when it could not be moved.
    QString adopt(const QString &copyPath);

private:
    bool holdSession();
    bool sessionEnded(const QString &session) const;
    void writePending(const QString &path);

    QString folder_;
    QString session_;
    std::unique_ptr<QLockFile> lock_;
    int copiesNamed_ = 0;
    QMutex pendingLock_;
    QHash<QString, RecoveryCopy> pending_;
    QThreadPool worker_;
};
