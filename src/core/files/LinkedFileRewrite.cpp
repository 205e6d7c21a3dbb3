#include "core/files/LinkedFileRewrite.h"

#include "core/files/CheckedOutput.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor, and removes the file it was made for when named.
struct OpenedFile
{
    int fd = -1;
    QByteArray removeOnClose;
    ~OpenedFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!removeOnClose.isEmpty())
            ::unlink(removeOnClose.constData());
    }
};

// Writes all of data at offset; false with errno set when the system stops.
bool writeAllAt(int fd, const char *data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(length), off_t(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        length -= written;
        offset += written;
    }
    return true;
}

bool readAllAt(int fd, char *data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t read = ::pread(fd, data, size_t(length), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            if (read == 0)
                errno = EIO;
            return false;
        }
        data += read;
        length -= read;
        offset += read;
    }
    return true;
}

// Copies `length` bytes of `from` over the start of `to`.
bool copyOver(int from, int to, qint64 length)
{
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0; at < length;) {
        const qint64 n = std::min<qint64>(chunk.size(), length - at);
        if (!readAllAt(from, chunk.data(), n, at) || !writeAllAt(to, chunk.constData(), n, at))
            return false;
        at += n;
    }
    return true;
}

} // namespace

bool RewriteLinkedFile(const QString &path, const std::function<bool(QIODevice &)> &write, QString &reason)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty()) {
        reason = QStringLiteral("the file is no longer there");
        return false;
    }

    // 1. The new content, whole and on the disk, before the file is touched.
    OpenedFile copy;
    copy.removeOnClose = QFile::encodeName(target + QStringLiteral(".saving-XXXXXX"));
    copy.fd = ::mkstemp(copy.removeOnClose.data());
    if (copy.fd < 0) {
        reason = SystemReason(errno);
        copy.removeOnClose.clear();
        return false;
    }
    qint64 newSize = 0;
    {
        QFile device;
        if (!device.open(copy.fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            reason = device.errorString();
            return false;
        }
        CheckedOutput out(device);
        const bool produced = write(out);
        if (!out.drain() || !produced) {
            reason = out.reason();
            return false;
        }
        newSize = device.size();
    }
    if (::fsync(copy.fd) != 0) {
        reason = SystemReason(errno);
        return false;
    }

    // 2. The file itself, through the same inode every name points to.
    OpenedFile file;
    file.fd = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    struct stat info;
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        reason = SystemReason(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = QStringLiteral("it is not a regular file");
        return false;
    }
    // What the file holds now, to put back should the rewrite stop half-way.
    QByteArray old(qsizetype(info.st_size), Qt::Uninitialized);
    if (!readAllAt(file.fd, old.data(), old.size(), 0)) {
        reason = SystemReason(errno);
        return false;
    }
    if (copyOver(copy.fd, file.fd, newSize) && ::ftruncate(file.fd, off_t(newSize)) == 0 && ::fsync(file.fd) == 0)
        return true;
    reason = SystemReason(errno);
    // The old content fits where it was, so putting it back needs no new space.
    const bool restored = writeAllAt(file.fd, old.constData(), old.size(), 0)
                          && ::ftruncate(file.fd, off_t(old.size())) == 0 && ::fsync(file.fd) == 0;
    if (!restored)
        copy.removeOnClose.clear(); // then the whole new content stays beside it
    return false;
}
