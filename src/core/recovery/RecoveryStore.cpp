/*
 * Manages the recovery folder. Each store has its own session id and a lock file named after it,
 * taken by the first newCopyPath and held for the run. Every copy name starts with its session id,
 * so leftOvers can tell, by probing that session's lock, whether the program that wrote a copy has
 * ended. Writes and removals run on a one-thread pool in the order queued. pending_, guarded by
 * pendingLock_, holds only the newest snapshot for each path, so writes that come fast to one path
 * collapse into a single job.
 */
#include "core/recovery/RecoveryStore.h"

#include "core/files/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>

namespace {

const QString kSuffix = QStringLiteral(".recovery");
const QString kLockSuffix = QStringLiteral(".lock");

// "<session>_<number>.recovery", the session a UUID; a write cut short by
// the end of its program leaves the checked write's "<copy>.<letters>" beside it.
const QRegularExpression &copyName()
{
    // Capture 1 is the session id; capture 2 is the extra suffix that only a cut-short checked
    // write leaves.
    static const QRegularExpression name(QStringLiteral("^([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})_"
                                                        "[0-9]+\\.recovery(\\.[A-Za-z0-9]+)?$"));
    return name;
}

} // namespace

RecoveryStore::RecoveryStore(const QString &folder, QObject *parent)
    : QObject(parent)
    , folder_(folder)
    , session_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // A single thread keeps writes and removals in the order they were queued.
    worker_.setMaxThreadCount(1);
}

RecoveryStore::~RecoveryStore()
{
    // Queued jobs capture `this`, so the pool must finish before the members go.
    worker_.waitForDone();
}

QString RecoveryStore::defaultFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

bool RecoveryStore::holdSession()
{
    // Once a lock has been made it is not retried: when tryLock failed, every later call returns
    // false.
    if (lock_)
        return lock_->isLocked();
    if (folder_.isEmpty() || !QDir().mkpath(folder_))
        return false;
    // The copies are the user's documents: theirs alone to read.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    lock_ = std::make_unique<QLockFile>(folder_ + QLatin1Char('/') + session_ + kLockSuffix);
    // Held for the whole run, however long: only a program that has ended frees it.
    lock_->setStaleLockTime(0);
    // A zero timeout returns at once instead of waiting for another holder.
    return lock_->tryLock(0);
}

QString RecoveryStore::newCopyPath()
{
    if (!holdSession())
        return QString();
    ++copiesNamed_;
    // For example, the second copy named in a run is "<folder>/<session>_2.recovery". Numbers are
    // never reused within a run.
    return QStringLiteral("%1/%2_%3%4").arg(folder_, session_).arg(copiesNamed_).arg(kSuffix);
}

void RecoveryStore::write(const QString &path, RecoveryCopy copy)
{
    if (path.isEmpty())
        return;
    {
        const QMutexLocker locked(&pendingLock_);
        // When a job for this path is already queued, it will take this newer snapshot, so no
        // second job is started.
        const bool queued = pending_.contains(path);
        pending_[path] = std::move(copy);
        if (queued)
            return;
    }
    worker_.start([this, path] { writePending(path); });
}

void RecoveryStore::writePending(const QString &path)
{
    std::optional<RecoveryCopy> copy;
    {
        const QMutexLocker locked(&pendingLock_);
        const auto found = pending_.find(path);
        if (found == pending_.end())
            return; // removed before its turn came
        // The snapshot is taken out under the lock and written outside it, so write() is not
        // blocked during file I/O.
        copy = std::move(found.value());
        pending_.erase(found);
    }
    WriteFileChecked(path, [&copy](QIODevice &out) { return RecoveryCopyFile::writeTo(*copy, out); });
}

void RecoveryStore::remove(const QString &path)
{
    if (path.isEmpty())
        return;
    {
        const QMutexLocker locked(&pendingLock_);
        // A write for this path still waiting is dropped: its job finds nothing and returns. A
        // write job already running finishes first, and the removal queued after it then deletes
        // the file.
        pending_.remove(path);
    }
    worker_.start([path] { QFile::remove(path); });
}

void RecoveryStore::waitForIdle()
{
    worker_.waitForDone();
}

bool RecoveryStore::sessionEnded(const QString &session) const
{
    // This program's own session always counts as running.
    if (session == session_)
        return false;
    QLockFile probe(folder_ + QLatin1Char('/') + session + kLockSuffix);
    // Only a lock whose program is gone counts as free, however old it is.
    probe.setStaleLockTime(0);
    // The lock can be taken only when no running program holds it. It is released at once, because
    // this is just a probe.
    if (!probe.tryLock(0))
        return false;
    probe.unlock();
    return true;
}

std::vector<RecoveryStore::LeftOver> RecoveryStore::leftOvers()
{
    std::vector<LeftOver> found;
    if (folder_.isEmpty())
        return found;
    // Caches each session's answer, so each lock is probed once per scan.
    QHash<QString, bool> ended;
    const QFileInfoList entries =
        QDir(folder_).entryInfoList({QStringLiteral("*") + kSuffix, QStringLiteral("*") + kSuffix + QStringLiteral(".*")},
                                    QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch name = copyName().match(entry.fileName());
        // Files in the folder that are not named like copies are left untouched.
        if (!name.hasMatch())
            continue;
        const QString session = name.captured(1);
        if (!ended.contains(session))
            ended.insert(session, sessionEnded(session));
        if (!ended.value(session))
            continue;
        if (name.hasCaptured(2)) {
            QFile::remove(entry.absoluteFilePath()); // half written: its copy before it is whole
            continue;
        }
        QFile file;
        if (!OpenRegularFile(file, entry.absoluteFilePath()))
            continue;
        const std::optional<QString> documentPath = RecoveryCopyFile::readDocumentPath(file);
        file.close();
        if (!documentPath)
            continue; // not ours to judge, so left alone
        const QDateTime written = entry.lastModified();
        const QFileInfo document(*documentPath);
        // When the document's file was modified at or after the copy's time, the copy is removed.
        // A copy whose path is "" (never saved) or whose file is gone is always offered.
        if (!documentPath->isEmpty() && document.exists() && document.lastModified() >= written) {
            QFile::remove(entry.absoluteFilePath());
            continue;
        }
        found.push_back({entry.absoluteFilePath(), *documentPath, written});
    }
    std::sort(found.begin(), found.end(),
              [](const LeftOver &a, const LeftOver &b) { return a.written < b.written; });
    return found;
}

QString RecoveryStore::adopt(const QString &copyPath)
{
    const QString path = newCopyPath();
    // A failed rename leaves the left-over copy where it was, though the copy number has still
    // advanced.
    if (path.isEmpty() || !QFile::rename(copyPath, path))
        return QString();
    return path;
}
