#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void appendInt16(QByteArray &bytes, int value)
{
    char buffer[2];
    qToBigEndian(quint16(value), buffer);
    bytes.append(buffer, 2);
}

// A version-1238 file of `rows` x `columns` cells. Without `text` every cell
// is empty and their bytes are a hole in the file: a file of a few kilobytes
// on disk that declares millions of cells.
bool writeTable(const QString &path, int rows, int columns, const QByteArray &text = QByteArray())
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray head;
    char tag[4];
    qToBigEndian(quint32(VolvelleFile::currentVersion), tag);
    head.append(tag, 4);
    appendInt16(head, columns);
    for (int c = 0; c < columns; ++c)
        head.append(QByteArray(1 + 5 * 4 + 1, '\0'));
    appendInt16(head, rows);
    appendInt16(head, columns);
    QByteArray tail;
    tail.append('\0');
    appendInt16(tail, columns);
    appendInt16(tail, 0);
    for (int c = 0; c < columns; ++c)
        tail.append(QByteArray(1 + 4, '\0'));
    if (file.write(head) != head.size())
        return false;
    if (text.isEmpty()) {
        const qint64 cells = qint64(rows) * columns * 2;
        if (!file.resize(head.size() + cells) || !file.seek(head.size() + cells))
            return false;
    } else {
        QByteArray row;
        for (int c = 0; c < columns; ++c) {
            appendInt16(row, int(text.size()));
            row.append(text);
        }
        for (int r = 0; r < rows; ++r)
            if (file.write(row) != row.size())
                return false;
    }
    return file.write(tail) == tail.size();
}

long dataMegabytesInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

enum ChildResult { Opened = 10, OutOfMemory = 11, Other = 12 };

// Opens the file in a child process that may allocate only `megabytes` more
// than it already has; returns its exit code, or -signal when it was killed.
int openWithMemoryLimit(const QString &path, long megabytes, int expectedRows, int expectedColumns)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{rlim_t(dataMegabytesInUse() + megabytes) << 20, rlim_t(dataMegabytesInUse() + megabytes) << 20};
        if (::setrlimit(RLIMIT_DATA, &limit) != 0)
            ::_exit(Other);
        VolvelleDocument document;
        QString message;
        if (VolvelleFile::openInto(document, path, &message)) {
            const bool whole = document.rows() == expectedRows && document.columns() == expectedColumns
                               && document.cell(expectedRows - 1, expectedColumns - 1).isEmpty();
            ::_exit(whole ? Opened : Other);
        }
        ::_exit(message.startsWith(QStringLiteral("There is not enough memory to open the file /")) ? OutOfMemory
                                                                                                   : Other);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace

// Tables of many cells cost what their texts hold, and one too large for the
// memory there is gives a message instead of ending the program.
class LargeTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void aSparseFileOfEmptyCellsOpensInLittleMemory()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sparse.vol"));
        QVERIFY(writeTable(path, 32767, 1000));
        // 32.8 million cells at 24 bytes each would need 790 MB.
        QCOMPARE(openWithMemoryLimit(path, 150, 32767, 1000), int(Opened));
    }

    void runningOutOfMemoryWhileReadingIsReported()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's allocator ends the process when the data limit is reached instead of failing "
              "the allocation");
#endif
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("full.vol"));
        // 6.5 million cells of one letter: 20 MB on disk, several hundred in memory.
        QVERIFY(writeTable(path, 32767, 200, "x"));
        QCOMPARE(openWithMemoryLimit(path, 100, 32767, 200), int(OutOfMemory));
    }

    // The document's cells behave as before whatever a row keeps of them.
    void cellsReadBackAfterEveryKindOfEdit()
    {
        VolvelleDocument document;
        document.appendColumn(QStringLiteral("B"), Box::newBox());
        document.appendColumn(QStringLiteral("C"), Box::newBox());
        document.insertEmptyRow(1);
        document.setCell(1, 2, QStringLiteral("far"));
        QCOMPARE(document.cell(1, 2), QStringLiteral("far"));
        QCOMPARE(document.cell(1, 0), QString());
        document.setCell(1, 2, QString());
        QCOMPARE(document.cell(1, 2), QString());
        document.setCell(0, 1, QStringLiteral("mid"));
        document.insertColumnAt(1, QStringLiteral("new"), Box::newBox(), {QString(), QStringLiteral("put")});
        QCOMPARE(document.cell(0, 2), QStringLiteral("mid"));
        QCOMPARE(document.cell(1, 1), QStringLiteral("put"));
        document.removeColumnAt(1);
        QCOMPARE(document.cell(0, 1), QStringLiteral("mid"));
        QCOMPARE(document.cell(1, 1), QString());
        document.moveRow(0, 1);
        QCOMPARE(document.cell(1, 1), QStringLiteral("mid"));

        // Whole contents with short rows, or rows longer than the columns.
        DocumentContents contents = document.contents();
        contents.rows = {{}, {QStringLiteral("a"), QString(), QStringLiteral("c"), QStringLiteral("beyond")}};
        document.replaceContents(contents, QImage());
        QCOMPARE(document.cell(0, 2), QString());
        QCOMPARE(document.cell(1, 2), QStringLiteral("c"));
        QCOMPARE(document.cell(1, 3), QString());
        QCOMPARE(document.contents().rows.at(1).size(), qsizetype(3));
    }
};

QTEST_GUILESS_MAIN(LargeTablesTest)
#include "test_largetables.moc"
