/*
 * Keeps one document's recovery copy timed by two single-shot timers. Each change restarts the
 * quiet timer, while the longest timer starts only when it is idle, so steady editing still writes
 * at least once per longest wait. Either timeout calls writeNow, which stops both timers. A change
 * that leaves the document unmodified removes the copy instead. After discard, nothing more is
 * written or adopted.
 */
#include "core/recovery/RecoveryKeeper.h"

#include "core/document/VolvelleDocument.h"
#include "core/recovery/RecoveryStore.h"
#include "core/undo/DocumentHistory.h"

RecoveryKeeper::RecoveryKeeper(RecoveryStore &store, VolvelleDocument &document, DocumentHistory &history,
                               QObject *parent)
    : QObject(parent)
    , store_(&store)
    , document_(document)
{
    quiet_.setSingleShot(true);
    longest_.setSingleShot(true);
    setDelays(defaultQuietMs, defaultLongestMs);
    connect(&quiet_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    connect(&longest_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
    // Every change to what the file holds is a step of the history.
    connect(&history, &DocumentHistory::stepped, this, &RecoveryKeeper::changed);
    connect(&document, &VolvelleDocument::modifiedChanged, this, &RecoveryKeeper::changed);
}

void RecoveryKeeper::setDelays(int quietMs, int longestMs)
{
    quiet_.setInterval(quietMs);
    longest_.setInterval(longestMs);
}

void RecoveryKeeper::changed()
{
    if (discarded_)
        return;
    if (!document_.modified()) {
        removeCopy();
        return;
    }
    // With the defaults, edits a second apart keep pushing the two-second write back, but the
    // sixty-second timer, started by the first edit, still fires.
    quiet_.start();
    if (!longest_.isActive())
        longest_.start();
}

void RecoveryKeeper::writeNow()
{
    quiet_.stop();
    longest_.stop();
    // store_ is a QPointer, so it reads as null once the store has been destroyed.
    if (discarded_ || !store_ || !document_.modified())
        return;
    // Named once and then reused, so each later write replaces the same file. When the store gives
    // "" here, write ignores it and the next writeNow asks again.
    if (copyPath_.isEmpty())
        copyPath_ = store_->newCopyPath();
    // Only the snapshot is taken here; the cells are shared, not copied.
    store_->write(copyPath_, RecoveryCopy{document_.theFile(), document_.contents()});
}

void RecoveryKeeper::removeCopy()
{
    quiet_.stop();
    longest_.stop();
    if (store_ && !copyPath_.isEmpty())
        store_->remove(copyPath_);
    // Cleared so the next write names a fresh copy.
    copyPath_.clear();
}

void RecoveryKeeper::adopt(const QString &leftOverCopy)
{
    if (!store_ || discarded_)
        return;
    // The current copy is removed only once the adoption has succeeded, so a failed adopt leaves
    // it in place.
    const QString previous = copyPath_;
    const QString adopted = store_->adopt(leftOverCopy);
    if (adopted.isEmpty())
        return; // the next write makes a copy of its own
    if (!previous.isEmpty())
        store_->remove(previous);
    copyPath_ = adopted;
}

void RecoveryKeeper::discard()
{
    removeCopy();
    discarded_ = true;
}
