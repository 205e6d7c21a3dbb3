/*
 * Wraps a file device as a write-only QIODevice. Writes under 64 KiB gather in pending_ until 64
 * KiB builds up, or until drain(), a seek or destruction sends them on; a larger write first
 * flushes what is gathered, then goes out alone. The first failure sets failed_ and reason_, and
 * every later write returns -1.
 */
#include "core/files/CheckedOutput.h"

#include <QFileDevice>

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype kGathered = 64 * 1024;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

CheckedOutput::CheckedOutput(QFileDevice &target)
    : target_(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

CheckedOutput::~CheckedOutput()
{
    drain();
}

void CheckedOutput::fail(const QString &reason)
{
    // Keeps the first reason, so a later failure cannot overwrite it.
    if (!failed_)
        reason_ = reason;
    failed_ = true;
}

bool CheckedOutput::drain()
{
    if (pending_.isEmpty() || failed_) {
        pending_.clear();
        return !failed_;
    }
    // The file device reports no error for a write the system cut short;
    // writing the rest again makes the system say why it stopped.
    for (qint64 done = 0; done < pending_.size();) {
        const qint64 written = target_.write(pending_.constData() + done, pending_.size() - done);
        if (written <= 0) {
            fail(target_.error() != QFileDevice::NoError ? target_.errorString() : QString());
            break;
        }
        done += written;
    }
    pending_.clear();
    return !failed_;
}

qint64 CheckedOutput::writeData(const char *data, qint64 length)
{
    if (failed_)
        return -1;
    if (length >= kGathered) {
        if (!drain())
            return -1;
        // Wraps the caller's bytes without copying; drain() clears the array before returning.
        pending_ = QByteArray::fromRawData(data, qsizetype(length));
        return drain() ? length : -1;
    }
    pending_.append(data, qsizetype(length));
    if (pending_.size() >= kGathered && !drain())
        return -1;
    return length;
}

bool CheckedOutput::seek(qint64 position)
{
    return drain() && target_.seek(position) && QIODevice::seek(position);
}

qint64 CheckedOutput::size() const
{
    // Gathered bytes not yet drained lie beyond the target's size, so the position covers them.
    return std::max(target_.size(), pos());
}
