/*
 * Snapshots a file's stat identity (existence, size, nanosecond modification time, device and
 * inode) and compares snapshots so that KnownFile can tell when someone else wrote the file.
 * remember() is called after each read or write. Later, changedOnDisk() takes a fresh stamp and a
 * fresh SHA-256 of the content and compares both against what was stored.
 */
#include "core/files/FileStamp.h"

#include "core/files/SafeFiles.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    struct stat info;
    // A failed stat leaves the default stamp, so every missing file compares equal to every other.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists_ = true;
    stamp.size_ = qint64(info.st_size);
    stamp.modifiedSeconds_ = qint64(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds_ = qint64(info.st_mtim.tv_nsec);
    // A save that replaces the file by renaming a new one over it changes the
    // inode even when size and time happen to match.
    stamp.device_ = quint64(info.st_dev);
    stamp.inode_ = quint64(info.st_ino);
    return stamp;
}

bool FileStamp::operator==(const FileStamp &other) const
{
    return exists_ == other.exists_ && size_ == other.size_ && modifiedSeconds_ == other.modifiedSeconds_
           && modifiedNanoseconds_ == other.modifiedNanoseconds_ && device_ == other.device_
           && inode_ == other.inode_;
}

bool IsSameFile(const QString &first, const QString &second)
{
    // Empty paths never match, not even each other.
    if (first.isEmpty() || second.isEmpty())
        return false;
    struct stat a;
    struct stat b;
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
           && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray ContentDigest(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error partway through gives an empty digest rather than a partial one.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

void KnownFile::remember(const QString &path)
{
    path_ = path;
    stamp_ = FileStamp::of(path);
    digest_ = ContentDigest(path);
}

bool KnownFile::changedOnDisk(const QString &path) const
{
    // A file removed since is not lost by writing it again.
    if (!IsSameFile(path, path_))
        return false;
    // Two reads that both fail give equal empty digests, so only the stamp can then report a
    // change.
    return FileStamp::of(path) != stamp_ || ContentDigest(path) != digest_;
}
