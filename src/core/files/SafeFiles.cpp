/*
 * Gates the program's file access. Reads go only to regular files and never block. Writes go
 * through CheckedOutput, either into a QSaveFile that replaces the target only on commit or, for a
 * target with hard links, into RewriteLinkedFile's in-place rewrite. Failures come back as a
 * reason, which WriteFileChecked fills in when empty and OutputFileMessage turns into text for the
 * user.
 */
#include "core/files/SafeFiles.h"

#include "core/files/CheckedOutput.h"
#include "core/files/LinkedFileRewrite.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsRegularFile(const QString &path)
{
    struct stat info;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool OpenRegularFile(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return false;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // The test is made on the opened descriptor, so it checks the file that will be read, not
    // whatever the path named a moment earlier.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Goes back to blocking reads once the file is known to be regular.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    // With AutoCloseHandle the QFile owns fd after a successful open; on failure the descriptor is
    // still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {

// Why an existing file that is not a regular file is never replaced.
QString NotRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a regular file");
    return QStringLiteral("it is not a regular file");
}

bool writeChecked(const QString &path, const std::function<bool(QIODevice &)> &write, QString &reason)
{
    if (path.isEmpty()) {
        reason = QStringLiteral("no file name was given");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::stat(native.constData(), &info) == 0) {
        // Replacing a FIFO or a device node (or writing into it) is never
        // what saving or exporting means.
        if (!S_ISREG(info.st_mode)) {
            reason = NotRegularReason(info.st_mode);
            return false;
        }
        // QSaveFile replaces the file by renaming a new one over it, which needs only the folder's
        // permission, so the file's own write permission is tested here.
        if (::access(native.constData(), W_OK) != 0) {
            reason = SystemReason(errno);
            return false;
        }
        // Tested after the permission check, so a read-only linked file is refused before anything
        // is written.
        if (info.st_nlink > 1)
            return RewriteLinkedFile(path, write, reason);
    }
    QSaveFile file(path);
    // Unbuffered: the checked output gathers writes itself and sees each
    // system write, so it can tell why one fell short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        reason = file.errorString();
        return false;
    }
    CheckedOutput out(file);
    const bool produced = write(out);
    if (!out.drain() || !produced) {
        reason = out.reason();
        // Discards the temporary file; the target was never touched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool WriteFileChecked(const QString &path, const std::function<bool(QIODevice &)> &write, QString *whyNot)
{
    QString reason;
    if (writeChecked(path, write, reason))
        return true;
    if (whyNot)
        *whyNot = reason.isEmpty() ? QStringLiteral("the output could not be completed") : reason;
    return false;
}

QString OutputFileMessage(const QString &path, const QString &reason)
{
    QString message = QStringLiteral("Could not create or write to the output file ") + QFileInfo(path).absoluteFilePath();
    if (!reason.isEmpty())
        message += QStringLiteral(": ") + reason;
    return message;
}

void IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
