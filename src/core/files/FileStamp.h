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

// True when both paths name the same file on disk (links followed).
bool IsSameFile(const QString &first, const QString &second);

// The file a document was last read from or written to, and how it looked
// then, so that a save can tell whether someone else has written it since.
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
};
