#pragma once

#include <QString>

// What a file on disk looked like at one moment: enough to tell whether
// someone else (another program, another window) has written it since.
class FileStamp
{
public:
    FileStamp() = default;
    // The file as it is now; a missing file gives a stamp of its own.
    static FileStamp of(const QString &path);

    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }

private:
    bool exists_ = false;
    qint64 size_ = 0;
    qint64 modifiedSeconds_ = 0;
    qint64 modifiedNanoseconds_ = 0;
    quint64 device_ = 0;
    quint64 inode_ = 0;
};

// True when both paths name the same file on disk, whatever the names: links
// followed, device and inode compared, so hard links are one file too.
bool IsSameFile(const QString &first, const QString &second);

// A digest of a file's content; empty when it cannot be read.
QByteArray ContentDigest(const QString &path);

// The file a document was last read from or written to, and how it looked
// then, so that a save can tell whether someone else has written it since.
// The content's digest is kept beside the stamp: an edit that keeps the size
// and puts the modification time back changes only the content.
class KnownFile
{
public:
    // After the document was read from or written to `path`.
    void remember(const QString &path);
    // True when `path` is the remembered file and it changed on disk since.
    bool changedOnDisk(const QString &path) const;

private:
    QString path_;
    FileStamp stamp_;
    QByteArray digest_;
};
