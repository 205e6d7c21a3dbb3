#include "core/files/SafeFiles.h"

#include <QFile>
#include <QFileDevice>
#include <QSaveFile>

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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

namespace {

// Passes every write on to the file and remembers one that fell short: some
// writers (the PDF writer among them) carry on regardless, and the file
// device does not always keep the error either.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QFileDevice &target)
        : target_(target)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool failed() const { return failed_; }

    bool seek(qint64 position) override { return target_.seek(position) && QIODevice::seek(position); }
    qint64 size() const override { return target_.size(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 written = target_.write(data, length);
        if (written != length)
            failed_ = true;
        return written;
    }

private:
    QFileDevice &target_;
    bool failed_ = false;
};

} // namespace

bool WriteFileChecked(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CheckedOutput out(file);
    // QSaveFile::commit() does not report a failure of its last buffered write,
    // so every byte is pushed out and checked here first.
    const bool written = write(out) && !out.failed();
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
