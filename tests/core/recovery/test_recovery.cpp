/*
 * Checks recovery copies end to end. RecoveryCopyFile writes a document path and its contents to a
 * device and reads them back, and it refuses bytes that are damaged or are not a copy.
 * RecoveryStore keeps copies in a folder, tells the copies of a live program from those an ended
 * or killed one left, and adopts or removes them. RecoveryKeeper watches a document and its
 * DocumentHistory, and writes or removes the store's copy as unsaved changes come and go. Store
 * writes may still be under way until waitForIdle returns, so every check that reads a copy from
 * disk calls waitForIdle first.
 */
#include "core/document/VolvelleDocument.h"
#include "core/recovery/RecoveryCopy.h"
#include "core/recovery/RecoveryKeeper.h"
#include "core/recovery/RecoveryStore.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "support/RecoveryCopies.h"
#include "support/ScopedFileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Contents that test what a copy must keep: non-ASCII text, a second box whose width is a float
// with many digits (read back as boxes[1] and compared exactly), an inserted row, and printer
// info.
DocumentContents sampleContents()
{
    VolvelleDocument document;
    document.setCell(0, 0, QStringLiteral("Ωmega"));
    Box box = Box::newBox();
    box.boxdx = 0.3123457f;
    document.appendColumn(QStringLiteral("Sign"), box);
    document.insertEmptyRow(1);
    document.setCell(1, 1, QStringLiteral("Taurus"));
    document.setPrinterInfo(QStringLiteral("orbiscribe-page;diameter=120mm"));
    return document.contents();
}

// Serializes a copy into memory; a failed writeTo gives an empty array, which the first test
// rejects.
QByteArray copyBytes(const RecoveryCopy &copy)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return RecoveryCopyFile::writeTo(copy, buffer) ? buffer.data() : QByteArray();
}

// A file that cannot be opened gives nullopt, the same as bytes that readFrom refuses, so callers
// need only one check.
std::optional<RecoveryCopy> readCopy(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return RecoveryCopyFile::readFrom(file);
}

// A program that wrote a copy and was then killed: a child process whose
// store writes one copy and which ends by SIGKILL, its lock never let go.
bool copyLeftByAKilledProgram(const QString &folder, const RecoveryCopy &copy)
{
    // In the child (pid 0), waitForIdle makes sure the copy is on disk before SIGKILL ends the
    // process, so no destructor runs and the store's lock is never let go; _exit is reached only
    // if raise returns.
    const pid_t pid = ::fork();
    if (pid == 0) {
        RecoveryStore store(folder);
        store.write(store.newCopyPath(), copy);
        store.waitForIdle();
        ::raise(SIGKILL);
        ::_exit(1);
    }
    // True only when the fork succeeded and the child died by SIGKILL; a failed fork (negative
    // pid) or a child that exited normally gives false, and the caller's QVERIFY stops the test
    // there.
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A copy left by a store that is gone (its lock let go without removing it).
QString leftCopy(const QString &folder, const RecoveryCopy &copy)
{
    // The store is destroyed on return, so the copy stays behind with no live owner, the way an
    // ended program leaves it.
    RecoveryStore store(folder);
    const QString path = store.newCopyPath();
    store.write(path, copy);
    return path;
}

} // namespace

// Recovery copies: their file, the folder that tells a running program's
// copies from those a killed one left, and the keeper that writes a
// document's copy while it has unsaved changes.
class RecoveryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Each test works in its own subfolder of the one temporary folder, so one test's copies never
    // enter another's counts.
    QString folder(const QString &name) const { return dir.filePath(name); }

private slots:
    void copyFileKeepsTheDocumentAndRefusesWhatIsNoCopy()
    {
        const RecoveryCopy copy{QStringLiteral("/home/ada/Räder/wheel.vol"), sampleContents()};
        const QByteArray bytes = copyBytes(copy);
        QVERIFY(!bytes.isEmpty());
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        const std::optional<RecoveryCopy> read = RecoveryCopyFile::readFrom(in);
        QVERIFY(read);
        QCOMPARE(read->documentPath, copy.documentPath);
        QVERIFY(read->contents.sameSaved(copy.contents));
        QCOMPARE(read->contents.boxes[1].boxdx, 0.3123457f);

        // Index just past the last byte of the path. The two variants below count back from here:
        // the four bytes before the UTF-8 path hold its length, big-endian, and the byte before
        // those holds the format version.
        const int header = bytes.indexOf("wheel.vol") + 9;
        QByteArray otherVersion = bytes;
        otherVersion[header - copy.documentPath.toUtf8().size() - 5] = 2;
        QByteArray hugePath = bytes;
        // A path length of 2^30 (1073741824) bytes is far more than the buffer holds; the test
        // expects readFrom to return nullopt.
        qToBigEndian(quint32(1) << 30, hugePath.data() + header - copy.documentPath.toUtf8().size() - 4);
        // Every case must give nullopt: no bytes, only the bytes that follow the path, a changed
        // version byte, an impossible path length, and a file cut short inside the path or inside
        // the document.
        const QList<QPair<const char *, QByteArray>> damaged = {
            {"empty", QByteArray()},
            {"a saved document", bytes.mid(header)},
            {"another version", otherVersion},
            {"a path longer than any", hugePath},
            {"cut in the path", bytes.left(header - 3)},
            {"cut in the document", bytes.left(bytes.size() - 3)},
        };
        for (const auto &[what, data] : damaged) {
            QBuffer damagedIn;
            damagedIn.setData(data);
            damagedIn.open(QIODevice::ReadOnly);
            QVERIFY2(!RecoveryCopyFile::readFrom(damagedIn), what);
        }
    }

    // The face is kept for each box: box 0 is set to Back and box 1 keeps Front from
    // sampleContents.
    void aCopyKeepsEachWindowsFace()
    {
        RecoveryCopy copy{QStringLiteral("/home/ada/wheel.vol"), sampleContents()};
        copy.contents.boxes[0].face = Face::Back;
        QBuffer in;
        in.setData(copyBytes(copy));
        in.open(QIODevice::ReadOnly);
        const std::optional<RecoveryCopy> read = RecoveryCopyFile::readFrom(in);
        QVERIFY(read);
        QVERIFY(read->contents.boxes[0].face == Face::Back);
        QVERIFY(read->contents.boxes[1].face == Face::Front);
        QVERIFY(read->contents.sameSaved(copy.contents));
    }

    void onlyCopiesOfEndedProgramsAreLeftOvers()
    {
        const QString where = folder("ended");
        // This store stays alive until the test ends, so its copy belongs to a running program and
        // must not be offered.
        RecoveryStore running(where);
        const QString runningCopy = running.newCopyPath();
        running.write(runningCopy, RecoveryCopy{QString(), sampleContents()});
        running.waitForIdle();
        QVERIFY(QFile::exists(runningCopy));

        const RecoveryCopy killed{dir.filePath("never-saved-yet.vol"), sampleContents()};
        QVERIFY(copyLeftByAKilledProgram(where, killed));
        // One copy from the live store and one from the killed child.
        QCOMPARE(RecoveryCopiesIn(where).size(), 2);
        // Writes each program had under way: the killed one's is cleared away.
        QString killedSession;
        // A copy's name starts with its session prefix, which ends at the first underscore; the
        // killed session's prefix is taken from whichever name is not the running copy's.
        for (const QString &name : RecoveryCopiesIn(where))
            if (name != QFileInfo(runningCopy).fileName())
                killedSession = name.section(QLatin1Char('_'), 0, 0);
        const QString runningSession = QFileInfo(runningCopy).fileName().section(QLatin1Char('_'), 0, 0);
        for (const QString &session : {killedSession, runningSession}) {
            // An empty file named with each session's prefix, standing for a write that was under
            // way; only the killed session's file may be cleared.
            QFile halfWritten(QStringLiteral("%1/%2_9.recovery.aB3dE9").arg(where, session));
            QVERIFY(halfWritten.open(QIODevice::WriteOnly));
        }

        // A fresh store acts as the next start of the program: it must offer only the killed
        // child's copy and delete that session's unfinished file.
        RecoveryStore next(where);
        std::vector<RecoveryStore::LeftOver> found = next.leftOvers();
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0].documentPath, killed.documentPath);
        QVERIFY(!QFile::exists(QStringLiteral("%1/%2_9.recovery.aB3dE9").arg(where, killedSession)));
        QVERIFY(QFile::exists(QStringLiteral("%1/%2_9.recovery.aB3dE9").arg(where, runningSession)));
        QVERIFY(found[0].copyPath != runningCopy);
        const std::optional<RecoveryCopy> read = readCopy(found[0].copyPath);
        QVERIFY(read && read->contents.sameSaved(killed.contents));

        // Adopted, the copy is this program's: no other start offers it while it runs.
        const QString adopted = next.adopt(found[0].copyPath);
        // Adopting moves the file to a new path in this store's session, so a store started now
        // finds nothing: the copy counts as a running program's again.
        QVERIFY(!adopted.isEmpty() && QFile::exists(adopted) && !QFile::exists(found[0].copyPath));
        QVERIFY(RecoveryStore(where).leftOvers().empty());
        // Removing the adopted copy leaves only the running store's own copy in the folder.
        next.remove(adopted);
        next.waitForIdle();
        QCOMPARE(RecoveryCopiesIn(where), QStringList{QFileInfo(runningCopy).fileName()});
    }

    void aCopyOlderThanItsFileIsDropped()
    {
        const QString where = folder("ages");
        const QString savedSince = dir.filePath("saved-since.vol");
        const QString savedBefore = dir.filePath("saved-before.vol");
        for (const QString &path : {savedSince, savedBefore}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        const QString gone = dir.filePath("gone.vol");
        // Four copies left by ended stores: two for files that exist, one for a path with no file,
        // and one for a document never saved (empty path).
        leftCopy(where, RecoveryCopy{savedSince, sampleContents()});
        leftCopy(where, RecoveryCopy{savedBefore, sampleContents()});
        leftCopy(where, RecoveryCopy{gone, sampleContents()});
        leftCopy(where, RecoveryCopy{QString(), sampleContents()});
        QCOMPARE(RecoveryCopiesIn(where).size(), 4);
        const QDateTime now = QDateTime::currentDateTime();
        // savedSince gets a time one minute ahead, so it is newer than its copy; savedBefore gets
        // a time one hour back, so it is older than its copy.
        for (const auto &[path, time] : {std::pair{savedSince, now.addSecs(60)}, std::pair{savedBefore, now.addSecs(-3600)}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
        }

        RecoveryStore next(where);
        QStringList offered;
        for (const RecoveryStore::LeftOver &leftOver : next.leftOvers())
            offered << leftOver.documentPath;
        offered.sort();
        // The copy of savedSince is dropped as out of date and its file is deleted, so three
        // copies are offered and three files remain; a missing file or an empty path is still
        // offered.
        QStringList expected{savedBefore, gone, QString()};
        expected.sort();
        QCOMPARE(offered, expected);
        QCOMPARE(RecoveryCopiesIn(where).size(), 3);
    }

    void aFailedWriteKeepsThePreviousCopyWhole()
    {
        const QString where = folder("full");
        RecoveryStore store(where);
        const QString path = store.newCopyPath();
        const RecoveryCopy first{QString(), sampleContents()};
        store.write(path, first);
        store.waitForIdle();
        RecoveryCopy larger = first;
        // At 20000 characters the first cell alone makes this copy far larger than the 4096-byte
        // limit set below, so the write cannot finish while the limit holds.
        larger.contents.rows[0][0] = QString(20000, QLatin1Char('w'));
        {
            ScopedFileSizeLimit limit(4096);
            QVERIFY(limit.ok());
            store.write(path, larger);
            store.waitForIdle();
        }
        // The earlier copy must still read back whole, and no partial file may be left beside it.
        const std::optional<RecoveryCopy> read = readCopy(path);
        QVERIFY(read);
        QVERIFY(read->contents.sameSaved(first.contents));
        QCOMPARE(RecoveryCopiesIn(where).size(), 1);
    }

    void keeperFollowsTheUnsavedChanges()
    {
        const QString where = folder("keeper");
        RecoveryStore store(where);
        VolvelleDocument document;
        DocumentHistory history(document);
        document.setTheFile(dir.filePath("kept.vol"));
        RecoveryKeeper keeper(store, document, history);
        // The first delay is the pause after a change before a copy is written; the second caps
        // how long steady changes can hold a copy off, which the loop further down depends on.
        keeper.setDelays(50, 5000);
        // True once the store is idle and the keeper's copy holds the given text in cell (0, 0)
        // and the document's current file path.
        const auto copied = [&](const QString &text) {
            store.waitForIdle();
            const std::optional<RecoveryCopy> read = readCopy(keeper.copyPath());
            return read && read->contents.rows[0][0] == text && read->documentPath == document.theFile();
        };

        history.push(std::make_unique<SetCellCommand>(document, 0, 0, QStringLiteral("first")));
        // QTRY_VERIFY polls until the copy appears or the macro times out.
        QTRY_VERIFY(copied(QStringLiteral("first")));

        // Saved: the copy goes. Changed again and undone to the saved state: gone again.
        const QString firstCopy = keeper.copyPath();
        // Marking the history saved must delete the copy and clear copyPath; undoing a later
        // change back to the saved state must delete the new copy the same way.
        history.markSaved();
        store.waitForIdle();
        QVERIFY(!QFile::exists(firstCopy));
        QVERIFY(keeper.copyPath().isEmpty());
        history.push(std::make_unique<SetCellCommand>(document, 0, 0, QStringLiteral("second")));
        QTRY_VERIFY(copied(QStringLiteral("second")));
        const QString secondCopy = keeper.copyPath();
        history.undo();
        store.waitForIdle();
        QVERIFY(!QFile::exists(secondCopy));

        // Changes that never pause are still copied once in the longest wait.
        keeper.setDelays(2000, 300);
        QElapsedTimer running;
        running.start();
        int step = 0;
        bool copiedWhileChanging = false;
        while (running.elapsed() < 3000 && !copiedWhileChanging) {
            history.push(std::make_unique<SetCellCommand>(document, 0, 0, QString::number(++step)));
            QTest::qWait(20);
            store.waitForIdle();
            const std::optional<RecoveryCopy> read = readCopy(keeper.copyPath());
            copiedWhileChanging = read && read->contents.rows[0][0].toInt() > 0;
        }
        QVERIFY(copiedWhileChanging);

        // Closed without saving: the copy goes and no other comes.
        const QString lastCopy = keeper.copyPath();
        // After discard the current copy is removed, and the change pushed next must not start a
        // new one.
        keeper.discard();
        history.push(std::make_unique<SetCellCommand>(document, 0, 0, QStringLiteral("after")));
        QTest::qWait(200);
        store.waitForIdle();
        QVERIFY(!QFile::exists(lastCopy));
        QVERIFY(RecoveryCopiesIn(where).isEmpty());
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(RecoveryTest)
#include "test_recovery.moc"
