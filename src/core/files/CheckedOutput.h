#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFileDevice;

// Passes every write on to a file opened unbuffered and remembers the first
// one that fell short, with the system's reason. Some writers (the PDF writer
// among them) carry on regardless of failed writes, and a file device keeps no
// error for a write that was cut short, so the check and the reason live here.
// Small writes are gathered into larger ones first.
class CheckedOutput : public QIODevice
{
public:
    explicit CheckedOutput(QFileDevice &target);
    ~CheckedOutput() override;

    // Writes out what is gathered; false once any write failed.
    bool drain();
    // Why the failed write failed ("No space left on device"); empty while none did.
    QString reason() const { return reason_; }

    bool seek(qint64 position) override;
    qint64 size() const override;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override;

private:
    void fail(const QString &reason);

    QFileDevice &target_;
    QByteArray pending_;
    bool failed_ = false;
    QString reason_;
};

// The system's words for an error number, such as "Permission denied".
QString SystemReason(int error);
