#pragma once

#include <QString>
#include <functional>

class QFile;
class QIODevice;

// The two doors every file of the program goes through.

// Opens a path the user or a document named for reading, but only when it is a
// regular file (after following links): a FIFO, a device or a folder is refused
// at once and never blocks. False, with file closed, when it cannot be read.
bool OpenRegularFile(QFile &file, const QString &path);
// True when the path names a regular file (after following links).
bool IsRegularFile(const QString &path);

// Writes a whole file: `write` fills the device, and the file at `path` is
// replaced only when `write` succeeded and every byte reached the disk. On any
// failure (full disk, size limit, no permission) the old file stays as it was,
// false is returned and *whyNot (when given) says why, in the system's words
// where it gave some ("No space left on device").
// An existing target must be a regular file after links are followed: a FIFO,
// a device or a folder is refused and never touched. A file with other names
// (hard links) is rewritten in place, so every name shows the new content.
bool WriteFileChecked(const QString &path, const std::function<bool(QIODevice &)> &write,
                      QString *whyNot = nullptr);

// The message for a write that failed: "Could not create or write to the
// output file ", the file's absolute path, then the reason when there is one.
QString OutputFileMessage(const QString &path, const QString &reason);

// Makes a write past the file size limit fail with an error instead of ending
// the program by signal, so that it is reported like any other failed write.
void IgnoreFileSizeSignal();
