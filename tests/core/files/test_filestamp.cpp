// Telling one file by any of its names, and telling that it changed.
#include "core/files/FileStamp.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs the two private slots in the order they are declared, each with its own temporary
// folder, and QTEST_GUILESS_MAIN runs them without a GUI application.
class TestFileStamp : public QObject
{
    Q_OBJECT

private slots:
    void oneFileWhateverItsName();
    void changeKeepingSizeAndTimeIsSeen();
};

// Gives one file four names: its path, a hard link in another folder, a symbolic link, and a path
// through ".." and ".". IsSameFile must accept each of them. A copy with the same bytes, a missing
// name and an empty string must all be refused, so a match can rest neither on the content nor on
// the path text.
void TestFileStamp::oneFileWhateverItsName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("a") && QDir(dir.path()).mkdir("b"));
    const QString path = dir.filePath("a/doc.vol");
    QVERIFY(WriteFile(path, "document"));
    // A hard link is made with POSIX link() because QFile::link makes only symbolic links; both
    // folders made above must already exist.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("b/hard.vol")).constData()), 0);
    QVERIFY(QFile::link(path, dir.filePath("soft.vol")));
    QVERIFY(WriteFile(dir.filePath("b/copy.vol"), "document"));

    for (const QString &name : {path, dir.filePath("b/hard.vol"), dir.filePath("soft.vol"),
                                dir.path() + "/b/../a/./doc.vol"})
        QVERIFY2(IsSameFile(path, name), qPrintable(name));
    for (const QString &name : {dir.filePath("b/copy.vol"), dir.filePath("b/missing.vol"), QString()})
        QVERIFY2(!IsSameFile(path, name), qPrintable(name));
}

// KnownFile must notice a rewrite that keeps the size, modification time and inode of the
// remembered file, so those three values alone cannot tell it that nothing changed.
void TestFileStamp::changeKeepingSizeAndTimeIsSeen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("doc.vol");
    QVERIFY(WriteFile(path, "written by this window"));
    KnownFile known;
    known.remember(path);
    QVERIFY(!known.changedOnDisk(path));

    // Another program rewrites the file in place with as many bytes and puts
    // its modification time back.
    struct stat before{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Both texts are 22 bytes long, and opening with ReadWrite does not truncate, so the file
        // keeps its size.
        QVERIFY(file.write("WRITTEN BY ANOTHER ONE") == 22);
    }
    // Puts back the access and modification times taken before the write, to the nanosecond; the
    // checks below confirm this, so the change can only be seen in the content.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    struct stat after{};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(after.st_ino, before.st_ino);

    QVERIFY(known.changedOnDisk(path));
    // Once this window has read or written it again, it is known again.
    known.remember(path);
    QVERIFY(!known.changedOnDisk(path));
    // Another file is not the remembered one.
    QVERIFY(WriteFile(dir.filePath("other.vol"), "other"));
    // A file that was never passed to remember is reported as unchanged.
    QVERIFY(!known.changedOnDisk(dir.filePath("other.vol")));
}

QTEST_GUILESS_MAIN(TestFileStamp)
#include "test_filestamp.moc"
