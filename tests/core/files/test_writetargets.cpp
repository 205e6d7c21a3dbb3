// Where a checked write may go and what it says when it cannot: targets that
// are not regular files, files with several names, and the system's reasons.
#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/files/SafeFiles.h"
#include "core/render/OutputRules.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/ScopedFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Every expected save failure message starts with this prefix, then the path, ": " and the reason.
const QString kWriteFailed = QStringLiteral("Could not create or write to the output file ");

// Replaces all rows with one row of one cell holding `text` `repeat` times. For example, "new"
// repeated 5000 times is 15000 characters.
DocumentContents documentSaying(const QString &text, int repeat = 1)
{
    DocumentContents contents = VolvelleDocument().contents();
    contents.rows.assign(1, {text.repeated(repeat)});
    return contents;
}

// lstat describes a symbolic link itself, not what it points to. The result of the call is not
// checked, so on failure the fields stay zero.
struct stat lstatOf(const QString &path)
{
    struct stat info{};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Unlike lstatOf, this follows symbolic links to the file they name.
struct stat statOf(const QString &path)
{
    struct stat info{};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// Includes hidden and system entries, such as pipes, device nodes and dot-named files, sorted by
// name. A leftover temporary file of any kind therefore changes the list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A small tmpfs, for a real full disk; unmounted when it goes.
class SmallDisk
{
public:
    // The `size` string is passed as the tmpfs mount options, for example "size=256k". If the
    // folder cannot be made or the mount fails, mounted_ stays false.
    SmallDisk(const QString &at, const char *size)
        : at_(QFile::encodeName(at))
    {
        mounted_ = QDir().mkpath(at) && ::mount("tmpfs", at_.constData(), "tmpfs", 0, size) == 0;
    }
    // It unmounts only what it mounted. The detach succeeds even if a file on the disk is still
    // open.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills the disk but for about `left` bytes.
    bool fillLeaving(qint64 left) const
    {
        struct statvfs space{};
        if (::statvfs(at_.constData(), &space) != 0)
            return false;
        const qint64 free = qint64(space.f_bavail) * qint64(space.f_bsize);
        return free > left && WriteFile(QFile::decodeName(at_) + QStringLiteral("/filler"), QByteArray(free - left, 'f'));
    }

private:
    QByteArray at_;
    bool mounted_ = false;
};

} // namespace

class TestWriteTargets : public QObject
{
    Q_OBJECT

private slots:
    void targetsThatAreNotRegularFilesAreLeftAlone_data();
    void targetsThatAreNotRegularFilesAreLeftAlone();
    void everyNameOfAFileShowsTheSavedDocument();
    void fullDiskKeepsEveryNameOnTheOldDocument_data();
    void fullDiskKeepsEveryNameOnTheOldDocument();
    void sizeLimitSaysWhy();
    void noPermissionSaysWhy();
};

void TestWriteTargets::targetsThatAreNotRegularFilesAreLeftAlone_data()
{
    // Each row gives the kind of target and the exact reason text every writer must report for it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "it is a named pipe, not a regular file";
    QTest::newRow("link to a FIFO") << "fifo link" << "it is a named pipe, not a regular file";
    QTest::newRow("device") << "device" << "it is a device, not a regular file";
    QTest::newRow("link to a device") << "device link" << "it is a device, not a regular file";
    QTest::newRow("folder") << "folder" << "it is a folder, not a regular file";
}

void TestWriteTargets::targetsThatAreNotRegularFilesAreLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Our own null device, so a write that gets through harms nothing.
    const QString node = dir.filePath(kind.startsWith(QLatin1String("device")) ? "null" : "pipe");
    if (kind.startsWith(QLatin1String("device"))) {
        // mknod needs root; without it the device cases are skipped.
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("No device node can be made here (needs root)");
    } else if (kind.startsWith(QLatin1String("fifo"))) {
        QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkdir(node));
    }
    // For the link kinds the name written to is a symbolic link to the node. The kind check must
    // follow the link, so it reports the same reason as for the node itself.
    QString path = node;
    if (kind.endsWith(QLatin1String("link"))) {
        path = dir.filePath("out.svg");
        QVERIFY(QFile::link(node, path));
    }
    const struct stat pathBefore = lstatOf(path);
    const struct stat nodeBefore = lstatOf(node);
    const QStringList before = entries(dir.path());

    QString whyNot;
    // The writer succeeds only if all 7 bytes are written, so its failure here must come from the
    // target check.
    QVERIFY(!WriteFileChecked(path, [](QIODevice &out) { return out.write("written") == 7; }, &whyNot));
    QCOMPARE(whyNot, reason);
    const VolvelleFile::SaveResult saved = VolvelleFile::save(documentSaying("x"), path);
    QCOMPARE(saved.status, VolvelleFile::SaveStatus::WriteFailed);
    QCOMPARE(saved.message, kWriteFailed + path + QStringLiteral(": ") + reason);
    QString jpegWhyNot;
    QVERIFY(!WriteJpeg(QImage(8, 8, QImage::Format_RGB32), path, &jpegWhyNot));
    QCOMPARE(jpegWhyNot, reason);

    // Still what it was: the same kind of node, the same inode, nothing beside it.
    const struct stat pathAfter = lstatOf(path);
    const struct stat nodeAfter = lstatOf(node);
    QCOMPARE(pathAfter.st_mode, pathBefore.st_mode);
    QCOMPARE(pathAfter.st_ino, pathBefore.st_ino);
    QCOMPARE(nodeAfter.st_mode, nodeBefore.st_mode);
    QCOMPARE(nodeAfter.st_ino, nodeBefore.st_ino);
    QCOMPARE(nodeAfter.st_rdev, nodeBefore.st_rdev);
    // The folder listing is unchanged, so no temporary file was made beside the target.
    QCOMPARE(entries(dir.path()), before);
}

// Saving through a hard link, a symbolic link or the first name must rewrite the one shared inode.
// Putting a new file in place by rename would give that name a new inode and split the hard link
// from it.
void TestWriteTargets::everyNameOfAFileShowsTheSavedDocument()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath("a/wheel.vol");
    const QString second = dir.filePath("b/hard.vol");
    const QString symbolic = dir.filePath("soft.vol");
    QVERIFY(QDir().mkpath(dir.filePath("a")) && QDir().mkpath(dir.filePath("b")));
    QCOMPARE(VolvelleFile::save(documentSaying("old"), first).status, VolvelleFile::SaveStatus::Saved);
    QCOMPARE(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    QVERIFY(QFile::link(first, symbolic));
    const ino_t inode = statOf(first).st_ino;

    // Saved through each name in turn, larger and then smaller than before.
    const QList<QPair<QString, DocumentContents>> saves = {
        {second, documentSaying("through the hard link ", 400)},
        {symbolic, documentSaying("through the symbolic link")},
        {first, documentSaying("through the first name", 3)},
    };
    for (const auto &[name, contents] : saves) {
        QCOMPARE(VolvelleFile::save(contents, name).status, VolvelleFile::SaveStatus::Saved);
        // SavedBytesOf gives the exact bytes a save of these contents must leave, and all three
        // names must show them.
        const QByteArray expected = SavedBytesOf(contents);
        for (const QString &path : {first, second, symbolic})
            QCOMPARE(ContentOf(path), expected);
        QCOMPARE(statOf(first).st_ino, inode);
        QCOMPARE(statOf(second).st_ino, inode);
        // A link count of 2 means the two hard names still share one file after each save.
        QCOMPARE(statOf(first).st_nlink, nlink_t(2));
        QVERIFY(S_ISLNK(lstatOf(symbolic).st_mode));
        // No copy left beside either name.
        QCOMPARE(entries(dir.filePath("a")), QStringList{"wheel.vol"});
        QCOMPARE(entries(dir.filePath("b")), QStringList{"hard.vol"});
    }
    const VolvelleFile::OpenResult reopened = VolvelleFile::open(second, VolvelleDocument().contents());
    // The last save went through the first name and is read back through the hard link.
    QCOMPARE(reopened.contents.rows[0][0], QStringLiteral("through the first name").repeated(3));
}

void TestWriteTargets::fullDiskKeepsEveryNameOnTheOldDocument_data()
{
    QTest::addColumn<bool>("linked");
    // Each row says whether a second hard name is given to the file before the disk is filled.
    QTest::newRow("one name") << false;
    // The new copy fits, but growing the file in place then runs out.
    QTest::newRow("two names") << true;
}

void TestWriteTargets::fullDiskKeepsEveryNameOnTheOldDocument()
{
    QFETCH(bool, linked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SmallDisk disk(dir.filePath("small"), "size=256k");
    if (!disk.mounted())
        QSKIP("No small tmpfs can be mounted here (mounting needs root)");
    const QString path = dir.filePath("small/wheel.vol");
    const QString other = dir.filePath("small/other.vol");
    QCOMPARE(VolvelleFile::save(documentSaying("old"), path).status, VolvelleFile::SaveStatus::Saved);
    if (linked)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const QByteArray old = ContentOf(path);
    // "new" repeated 5000 times is 15000 characters, more than the 8 KB left when the file has one
    // name.
    QVERIFY(disk.fillLeaving(linked ? 24 * 1024 : 8 * 1024));
    const QStringList before = entries(dir.filePath("small"));

    const VolvelleFile::SaveResult result = VolvelleFile::save(documentSaying("new", 5000), path);
    QCOMPARE(result.status, VolvelleFile::SaveStatus::WriteFailed);
    // ENOSPC's system text must follow the path.
    QCOMPARE(result.message, kWriteFailed + path + QStringLiteral(": No space left on device"));
    QCOMPARE(ContentOf(path), old);
    if (linked) {
        QCOMPARE(ContentOf(other), old);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
    }
    // Nothing was added to or removed from the disk, the filler included.
    QCOMPARE(entries(dir.filePath("small")), before);
}

void TestWriteTargets::sizeLimitSaysWhy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("wheel.vol");
    const QString other = dir.filePath("other.vol");
    QCOMPARE(VolvelleFile::save(documentSaying("old"), path).status, VolvelleFile::SaveStatus::Saved);
    const QByteArray old = ContentOf(path);
    // The first pass saves a file with one name. The second adds a hard link to the same file
    // first, and the limit must make that save fail the same way.
    for (const bool linked : {false, true}) {
        if (linked)
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        ScopedFileSizeLimit limit(4096);
        QVERIFY(limit.ok());
        const VolvelleFile::SaveResult result = VolvelleFile::save(documentSaying("new", 5000), path);
        // The limit is lifted straight after the save, so the reads and checks below run without
        // it.
        limit.lift();
        QCOMPARE(result.status, VolvelleFile::SaveStatus::WriteFailed);
        QCOMPARE(result.message, kWriteFailed + path + QStringLiteral(": File too large"));
        QCOMPARE(ContentOf(path), old);
        QCOMPARE(entries(dir.path()), linked ? QStringList({"other.vol", "wheel.vol"}) : QStringList{"wheel.vol"});
    }
}

void TestWriteTargets::noPermissionSaysWhy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = dir.filePath("locked");
    QVERIFY(QDir().mkdir(locked));
    // The temporary folder gets mode 0711 and locked gets 0705. Other users may enter both and
    // list locked, but they cannot create a file in it.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ExeOther | QFileDevice::ExeGroup));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString existing = locked + QStringLiteral("/kept.vol");
    QVERIFY(WriteFile(existing, "kept"));
    // Root may write anywhere, so the write is tried as another user.
    const ChildEnd end = RunInChild([&] {
        // A root child changes group before user, because after setuid it could no longer change
        // its group. Return 10 marks that the change failed.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 10;
        // Counts the wrong messages and returns the count, so 0 means both the new name and the
        // existing file gave "Permission denied". Each wrong message is printed to stderr for the
        // test log.
        int failures = 0;
        for (const QString &path : {locked + QStringLiteral("/new.vol"), existing}) {
            const VolvelleFile::SaveResult result = VolvelleFile::save(documentSaying("x"), path);
            if (result.message != kWriteFailed + path + QStringLiteral(": Permission denied")) {
                std::fprintf(stderr, "%s\n", qPrintable(result.message));
                ++failures;
            }
        }
        return failures;
    });
    QVERIFY2(end.succeeded(), qPrintable(end.describe()));
    // The existing file keeps its bytes, and no new file appears in the locked folder.
    QCOMPARE(ContentOf(existing), QByteArray("kept"));
    QCOMPARE(entries(locked), QStringList{"kept.vol"});
}

QTEST_GUILESS_MAIN(TestWriteTargets)
#include "test_writetargets.moc"
