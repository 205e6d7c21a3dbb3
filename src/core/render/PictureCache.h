#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <functional>
#include <list>

// The pictures that one drawing's picture cells name, each read once and
// kept while the drawing lasts, so cells that name the same pictures over and
// over read each file once. What is kept is bounded by its bytes: past the
// limit the picture used longest ago gives way, and a picture larger than the
// whole limit is used without being kept. The threads of one drawing may
// share it.
class PictureCache
{
public:
    using Loader = std::function<QImage(const QString &name)>;

    static constexpr qint64 defaultLimitBytes = qint64(256) * 1024 * 1024;

    explicit PictureCache(Loader loader, qint64 limitBytes = defaultLimitBytes);

    // The picture `name` stands for, read through the loader when not kept.
    QImage get(const QString &name);

    qint64 keptBytes() const;

private:
    struct Entry
    {
        QImage picture;
        std::list<QString>::iterator use;
    };

    void keep(const QString &name, const QImage &picture);

    Loader loader_;
    qint64 limitBytes_;
    mutable QMutex mutex_;
    qint64 keptBytes_ = 0;
    std::list<QString> uses_; // most recently used first
    QHash<QString, Entry> entries_;
};
