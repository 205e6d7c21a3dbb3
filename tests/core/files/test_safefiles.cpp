/*
 * Checks that the safe-file routines either write a file whole or leave the old one byte for byte,
 * with no copy left beside it. Failures are forced with a lowered RLIMIT_FSIZE in a child from
 * RunInChild, or with a nearly full tmpfs. Each child lambda returns 0 when its checks hold and a
 * distinct number for each check that fails, and the parent then compares the old bytes and the
 * folder listing. Most cases repeat the write without the limit, which shows that the limit is
 * what made it fail. Other cases check that pipes, devices and folders are refused without
 * blocking, and that a damaged huge file is refused without reading all of it.
 */
#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/files/SafeFiles.h"
#include "core/render/LayerRenderer.h"
#include "core/render/OutputRules.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// In a child: a file may grow to `bytes` at most, as on a nearly full disk.
bool limitFileSize(rlim_t bytes)
{
    // Only the soft limit is lowered. The hard limit read here is passed back unchanged, so an
    // unprivileged child is allowed to make the change.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Replaces the first row of the default document with one cell of `bytes` 'w' characters, so the
// saved size grows with `bytes`. The default document must have at least one row.
DocumentContents documentOfAbout(int bytes)
{
    DocumentContents contents = VolvelleDocument().contents();
    contents.rows[0] = QStringList{QString(bytes, QLatin1Char('w'))};
    return contents;
}

// The fixed seed 7 gives the same picture on every run. Random pixels compress poorly, so the JPEG
// grows with `side`. OR-ing in 0xff000000 makes each pixel opaque.
QImage noise(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.setPixel(x, y, random.generate() | 0xff000000u);
    return picture;
}

// ru_maxrss is the peak resident size so far, in kilobytes on Linux. It never goes down, so a
// later reading minus an earlier one bounds the growth in between.
qint64 peakMemoryKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestSafeFiles : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskSaveKeepsTheOldFile_data();
    void fullDiskSaveKeepsTheOldFile();
    void fullFileSystemKeepsTheOldFiles();
    void fullDiskJpegKeepsTheOldFile_data();
    void fullDiskJpegKeepsTheOldFile();
    void writerThatIgnoresFailuresStillFails();
    void specialFilesAreRefusedAtOnce_data();
    void specialFilesAreRefusedAtOnce();
    void hugeFileIsNotReadIntoMemory();
};

void TestSafeFiles::fullDiskSaveKeepsTheOldFile_data()
{
    // Each row gives the document size in characters and the file size limit in bytes for the
    // child.
    QTest::addColumn<int>("documentBytes");
    QTest::addColumn<int>("limit");
    // Smaller than the save buffer: only its last flush fails.
    QTest::newRow("small document, last flush fails") << 12000 << 4096;
    QTest::newRow("tiny document, limit below its size") << 300 << 100;
    // Larger than the save buffer, so a write before the last flush is the one that fails.
    QTest::newRow("large document, a write fails") << 30000 << 4096;
}

void TestSafeFiles::fullDiskSaveKeepsTheOldFile()
{
    QFETCH(int, documentBytes);
    QFETCH(int, limit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kept.vol"));
    const QByteArray old = QByteArray("old document ") + QByteArray(50, 'o');
    QVERIFY(WriteFile(path, old));

    const ChildEnd end = RunInChild([&] {
        // What the program does at start; without it the limit kills the child.
        IgnoreFileSizeSignal();
        // Return 3 means the limit could not be set, 1 means the save gave the wrong status, and 2
        // means it gave the wrong message.
        if (!limitFileSize(rlim_t(limit)))
            return 3;
        const VolvelleFile::SaveResult result = VolvelleFile::save(documentOfAbout(documentBytes), path);
        if (result.status != VolvelleFile::SaveStatus::WriteFailed)
            return 1;
        // With SIGXFSZ ignored, the write past the limit fails with EFBIG, whose system text is
        // "File too large". The message must end with that text after the path.
        return result.message == QStringLiteral("Could not create or write to the output file ") + path + ": File too large"
                   ? 0
                   : 2;
    });
    QVERIFY2(end.succeeded(), qPrintable(end.describe()));
    QCOMPARE(ContentOf(path), old);
    // Only the kept file is listed, so no temporary copy was left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.vol")});

    // Without the limit the same save succeeds and reads back.
    QCOMPARE(VolvelleFile::save(documentOfAbout(documentBytes), path).status, VolvelleFile::SaveStatus::Saved);
    const VolvelleFile::OpenResult reopened = VolvelleFile::open(path, VolvelleDocument().contents());
    QCOMPARE(reopened.status, VolvelleFile::OpenStatus::Opened);
    // Reading back gives the whole cell of documentBytes characters.
    QCOMPARE(reopened.contents.rows[0][0].size(), documentBytes);
}

void TestSafeFiles::fullFileSystemKeepsTheOldFiles()
{
    // A real full disk: a small tmpfs, filled but for a few kilobytes.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mountPoint = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkdir(mountPoint));
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("No small tmpfs can be mounted here (mounting needs root)");
    // Its destructor detaches the mount on every way out of the test, including an early return
    // from a failed QVERIFY. A lazy unmount succeeds even while files are still open.
    struct Unmount
    {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mountPoint)};

    const QString document = mountPoint + QStringLiteral("/kept.vol");
    QCOMPARE(VolvelleFile::save(VolvelleDocument().contents(), document).status, VolvelleFile::SaveStatus::Saved);
    const QByteArray oldDocument = ContentOf(document);
    const QString picture = mountPoint + QStringLiteral("/kept.jpg");
    QVERIFY(WriteJpeg(QImage(8, 8, QImage::Format_RGB32), picture));
    const QByteArray oldPicture = ContentOf(picture);
    struct statvfs space{};
    QVERIFY(::statvfs(QFile::encodeName(mountPoint).constData(), &space) == 0);
    // f_bavail counts the blocks an unprivileged writer may still use; the filler leaves 8192
    // bytes of them.
    const qint64 free = qint64(space.f_bavail) * qint64(space.f_bsize);
    QVERIFY(free > 8192);
    QVERIFY(WriteFile(mountPoint + QStringLiteral("/filler"), QByteArray(free - 8192, 'f')));

    // Smaller than the save buffer, larger than the space left.
    const VolvelleFile::SaveResult result = VolvelleFile::save(documentOfAbout(12000), document);
    QCOMPARE(result.status, VolvelleFile::SaveStatus::WriteFailed);
    QCOMPARE(ContentOf(document), oldDocument);
    // 200 by 200 random pixels are expected to make a JPEG larger than the space left.
    QVERIFY(!WriteJpeg(noise(200), picture));
    QCOMPARE(ContentOf(picture), oldPicture);
    // entryList sorts by name. The filler and the two kept files are the only entries, so neither
    // failed write left a copy behind.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files),
             (QStringList{QStringLiteral("filler"), QStringLiteral("kept.jpg"), QStringLiteral("kept.vol")}));
}

void TestSafeFiles::fullDiskJpegKeepsTheOldFile_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("limit");
    // Each row gives the side of the noise picture in pixels and the size limit in bytes.
    QTest::newRow("small picture, last flush fails") << 40 << 2048;
    QTest::newRow("large picture, a write fails") << 400 << 8192;
}

void TestSafeFiles::fullDiskJpegKeepsTheOldFile()
{
    QFETCH(int, side);
    QFETCH(int, limit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.jpg"));
    const QImage picture = noise(side);
    // The old picture is written without any limit, before the child runs.
    QVERIFY(WriteJpeg(QImage(8, 8, QImage::Format_RGB32), path));
    const QByteArray old = ContentOf(path);

    const ChildEnd end = RunInChild([&] {
        IgnoreFileSizeSignal();
        if (!limitFileSize(rlim_t(limit)))
            return 3;
        // The sense is reversed: the child passes, with 0, only when WriteJpeg reports failure.
        return WriteJpeg(picture, path) ? 1 : 0;
    });
    QVERIFY2(end.succeeded(), qPrintable(end.describe()));
    QCOMPARE(ContentOf(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("picture.jpg")});

    // The limit is what failed: without it the picture is whole and readable.
    QVERIFY(WriteJpeg(picture, path));
    // The full picture is larger than the limit, so the child's write could not have fitted.
    QVERIFY(ContentOf(path).size() > limit);
    QCOMPARE(QImage(path).size(), picture.size());
}

// The writer writes 20 chunks of 1000 bytes, 20000 bytes in all, and ignores each result. It still
// returns true. Under a 4096-byte limit WriteFileChecked must report failure anyway, so the
// failure has to be found without relying on the writer's own answer.
void TestSafeFiles::writerThatIgnoresFailuresStillFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    QVERIFY(WriteFile(path, "old"));
    // Like the PDF writer: many small writes, none of their results looked at.
    const auto careless = [](QIODevice &out) {
        const QByteArray chunk(1000, 'c');
        for (int i = 0; i < 20; ++i)
            out.write(chunk);
        return true;
    };
    const ChildEnd end = RunInChild([&] {
        IgnoreFileSizeSignal();
        if (!limitFileSize(4096))
            return 3;
        return WriteFileChecked(path, careless) ? 1 : 0;
    });
    QVERIFY2(end.succeeded(), qPrintable(end.describe()));
    QCOMPARE(ContentOf(path), QByteArray("old"));
    QVERIFY(WriteFileChecked(path, careless));
    // Without the limit, all 20000 bytes arrive.
    QCOMPARE(ContentOf(path), QByteArray(20000, 'c'));
}

void TestSafeFiles::specialFilesAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestSafeFiles::specialFilesAreRefusedAtOnce()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("named.vol"));
        // A FIFO with no writer makes a plain open for reading wait for one, so the open would
        // block.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("device")) {
        // Reading /dev/zero never reaches an end, so a reader that accepted it would read forever.
        path = QStringLiteral("/dev/zero");
    } else {
        path = dir.filePath(QStringLiteral("folder.png"));
        QVERIFY(QDir().mkdir(path));
    }

    // In a child, so that a call that blocks fails the test by its alarm.
    const ChildEnd end = RunInChild(
        [&] {
            QFile file;
            // Opening must fail and leave the QFile closed, and IsRegularFile must say no, for
            // each of the three kinds.
            if (OpenRegularFile(file, path) || file.isOpen() || IsRegularFile(path))
                return 1;
            const VolvelleFile::OpenResult opened = VolvelleFile::open(path, VolvelleDocument().contents());
            if (opened.status != VolvelleFile::OpenStatus::CannotRead
                || opened.message != QStringLiteral("Could not read the file ") + path)
                return 2;
            QString message;
            if (!LoadPicture(path, &message).isNull()
                || message != QStringLiteral("Could not open the picture file ") + path)
                return 3;
            if (!VolvelleFile::loadBackdrop(path, QString()).isNull())
                return 4;
            // A picture cell naming the file shows the placeholder.
            VolvelleDocument document;
            LayerRenderer renderer(document);
            // A file that cannot be opened must still give the 32 by 32 placeholder rather than
            // nothing.
            if (renderer.GetNamedPicture(path).size() != QSize(32, 32))
                return 5;
            return 0;
        },
        5);
    QVERIFY2(end.succeeded(), qPrintable(end.describe()));
}

void TestSafeFiles::hugeFileIsNotReadIntoMemory()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.vol"));
    // 3 shifted left by 30 is 3 GiB, 3221225472 bytes.
    const qint64 hugeSize = qint64(3) << 30;
    {
        // A valid tag, then a column whose box is damaged: a reader that takes
        // in the whole file before it looks needs gigabytes to refuse it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Eleven bytes, all big-endian: a 4-byte version at offset 0, the 16-bit value 1 at 4, a
        // heading-length byte at 6, and a 32-bit float at 7.
        char header[11];
        qToBigEndian<qint32>(VolvelleFile::currentVersion, header);
        qToBigEndian<qint16>(1, header + 4);
        header[6] = 0; // empty heading
        qToBigEndian<quint32>(0x7fc00000u, header + 7); // NaN
        QVERIFY(file.write(header, sizeof header) == qint64(sizeof header));
        // resize extends the file with a hole, so it uses almost no disk where sparse files are
        // supported; the test is skipped where they are not.
        if (!file.resize(hugeSize))
            QSKIP("The file system does not hold a sparse file this large");
    }
    const qint64 before = peakMemoryKilobytes();
    // 500 * 1024 kilobytes is 500 MiB. The peak must start below it for the 200 MiB margin the
    // child is held to to mean anything.
    QVERIFY(before < 500 * 1024);

    const ChildEnd end = RunInChild([&] {
        const VolvelleFile::OpenResult result = VolvelleFile::open(path, VolvelleDocument().contents());
        if (result.status != VolvelleFile::OpenStatus::Invalid
            || result.message != QStringLiteral("Invalid saved Volvelle file"))
            return 1;
        // Far less than the file: what was read is the little the file holds.
        return peakMemoryKilobytes() < before + 200 * 1024 ? 0 : 2;
    });
    QVERIFY2(end.succeeded(), qPrintable(end.describe()));
}

QTEST_GUILESS_MAIN(TestSafeFiles)
#include "test_safefiles.moc"
