/*
 * A name-keyed, byte-bounded store of pictures shared by one drawing's threads. get looks a name
 * up under the mutex, reads a miss through the loader outside the mutex, and keep stores the
 * result. Each entry holds its iterator into uses_, so a hit moves to the front in constant time
 * and eviction takes names from the back.
 */
#include "core/render/PictureCache.h"

#include <QMutexLocker>

PictureCache::PictureCache(Loader loader, qint64 limitBytes)
    : loader_(std::move(loader))
    , limitBytes_(limitBytes)
{
}

QImage PictureCache::get(const QString &name)
{
    {
        QMutexLocker lock(&mutex_);
        const auto found = entries_.find(name);
        if (found != entries_.end()) {
            uses_.splice(uses_.begin(), uses_, found->use);
            return found->picture;
        }
    }
    // Read without the lock, so other threads go on drawing meanwhile; two
    // threads may then read the same file once each, which is harmless.
    const QImage picture = loader_(name);
    QMutexLocker lock(&mutex_);
    keep(name, picture);
    return picture;
}

void PictureCache::keep(const QString &name, const QImage &picture)
{
    const qint64 bytes = picture.sizeInBytes();
    // A name another thread kept in the meantime is not added twice.
    if (entries_.contains(name) || bytes > limitBytes_)
        return;
    while (keptBytes_ + bytes > limitBytes_ && !uses_.empty()) {
        const auto oldest = entries_.find(uses_.back());
        keptBytes_ -= oldest->picture.sizeInBytes();
        entries_.erase(oldest);
        uses_.pop_back();
    }
    uses_.push_front(name);
    entries_.insert(name, Entry{picture, uses_.begin()});
    keptBytes_ += bytes;
}

qint64 PictureCache::keptBytes() const
{
    QMutexLocker lock(&mutex_);
    return keptBytes_;
}

