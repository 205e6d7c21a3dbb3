#include "core/document/VolvelleDocument.h"
#include "core/making/MadeWheel.h"
#include "core/render/LayerRenderer.h"
#include "core/render/PictureCache.h"
#include "support/BoxFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the times each file of a folder is opened, as the kernel sees it.
class OpenCounter
{
public:
    explicit OpenCounter(const QString &folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            watch_ = inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0 && watch_ >= 0; }

    // Opens seen since the last call, by file name.
    QHash<QString, int> take()
    {
        QHash<QString, int> opens;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0)
                    ++opens[QString::fromLocal8Bit(event->name)];
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return opens;
    }

private:
    int fd_;
    int watch_ = -1;
};

// A large photograph-like picture: noise, so it does not compress away.
bool writeLargePng(const QString &path, int seed)
{
    QImage picture(1600, 1200, QImage::Format_RGB32);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (state >> 8);
        }
    }
    return picture.save(path, "PNG");
}

// A text column of `rows` rows, each cell "row N".
void fillText(VolvelleDocument &document, const Box &box, int rows)
{
    DocumentContents contents;
    contents.headings = QStringList{QStringLiteral("Day")};
    contents.boxes = {box};
    for (int j = 0; j < rows; ++j)
        contents.rows.push_back(QStringList{QStringLiteral("row %1").arg(j)});
    document.replaceContents(contents, QImage());
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

// A drawing reads each picture its cells name once, and a kept text picture
// is drawn again only where it changed.
class TextPictureReuseTest : public QObject
{
    Q_OBJECT

private slots:
    void eachNamedPictureIsReadOncePerDrawing()
    {
        QTemporaryDir folder;
        QVERIFY(writeLargePng(folder.filePath(QStringLiteral("a.png")), 1));
        QVERIFY(writeLargePng(folder.filePath(QStringLiteral("b.png")), 2));
        VolvelleDocument document;
        DocumentContents contents;
        contents.headings = QStringList{QStringLiteral("Picture")};
        Box box = makeBox(0.3f, -0.05f, 0.5f, 0.1f);
        box.boxpictureflag = true;
        contents.boxes = {box};
        for (int j = 0; j < 40; ++j)
            contents.rows.push_back(QStringList{j % 2 ? QStringLiteral("b.png") : QStringLiteral("a.png")});
        document.replaceContents(contents, QImage());
        document.setTheFile(folder.filePath(QStringLiteral("wheel.vol")));

        OpenCounter opens(folder.path());
        QVERIFY(opens.ok());
        LayerRenderer renderer(document);
        const QImage page = renderer.CreateTextPage(800, 1.0f, -1);
        QVERIFY(!page.isNull());
        QHash<QString, int> counted = opens.take();
        // The bands of one page share what was read; two threads may each
        // read a picture once before the other has kept it.
        QVERIFY2(counted.value("a.png") >= 1 && counted.value("a.png") <= 2, qPrintable(QString::number(counted.value("a.png"))));
        QVERIFY(counted.value("b.png") >= 1 && counted.value("b.png") <= 2);

        // The made wheel's vector outputs draw every cell on one thread.
        MadeWheel wheel(document, MakingSettings());
        const QByteArray svg = wheel.svg(MadeLayer::Text);
        QVERIFY(!svg.isEmpty());
        // Each cell embeds its picture only as finely as a print needs it,
        // not the whole photograph forty times over.
        const qint64 pictureBytes = QFileInfo(folder.filePath(QStringLiteral("a.png"))).size();
        QVERIFY2(svg.size() < 40 * pictureBytes / 5, qPrintable(QString::number(svg.size())));
        counted = opens.take();
        QCOMPARE(counted.value("a.png"), 1);
        QCOMPARE(counted.value("b.png"), 1);
    }

    void keptPicturesStayWithinTheirBytes()
    {
        const QImage small(100, 100, QImage::Format_RGB32); // 40,000 bytes
        QHash<QString, int> reads;
        PictureCache cache(
            [&](const QString &name) {
                ++reads[name];
                return name == QLatin1String("huge") ? QImage(400, 400, QImage::Format_RGB32) : small;
            },
            100000);
        for (int round = 0; round < 3; ++round)
            for (const char *name : {"one", "two"})
                QCOMPARE(cache.get(QString::fromLatin1(name)).size(), QSize(100, 100));
        QCOMPARE(reads.value("one"), 1);
        QCOMPARE(reads.value("two"), 1);
        QCOMPARE(cache.keptBytes(), qint64(80000));

        // A third picture pushes out the one used longest ago.
        cache.get(QStringLiteral("one"));
        cache.get(QStringLiteral("three"));
        QVERIFY(cache.keptBytes() <= 100000);
        cache.get(QStringLiteral("one"));
        QCOMPARE(reads.value("one"), 1);
        cache.get(QStringLiteral("two"));
        QCOMPARE(reads.value("two"), 2);

        // One larger than every byte allowed is handed out but not kept.
        QCOMPARE(cache.get(QStringLiteral("huge")).size(), QSize(400, 400));
        cache.get(QStringLiteral("huge"));
        QCOMPARE(reads.value("huge"), 2);
        QVERIFY(cache.keptBytes() <= 100000);
    }

    void anEditedCellIsDrawnAsAWholeNewPictureWouldBe()
    {
        VolvelleDocument document;
        fillText(document, makeBox(0.3f, -0.05f, 0.5f, 0.1f, 0.3f), 90);
        LayerRenderer kept(document);
        QVERIFY(!kept.CreateTextPage(600, 1.0f, -1).isNull());

        for (const QPoint &edit : {QPoint(0, 7), QPoint(0, 89), QPoint(0, 0)}) {
            document.setCell(edit.y(), edit.x(), QStringLiteral("changed text %1").arg(edit.y()));
            const QImage updated = kept.CreateTextPage(600, 1.0f, -1);
            LayerRenderer fresh(document);
            const QImage whole = fresh.CreateTextPage(600, 1.0f, -1);
            QCOMPARE(differingPixels(updated, whole), 0);
        }
        // The cell really changed the picture: the last row lies on top.
        const QImage before = kept.CreateTextPage(600, 1.0f, -1);
        document.setCell(89, 0, QStringLiteral("row 89"));
        QVERIFY(differingPixels(kept.CreateTextPage(600, 1.0f, -1), before) > 0);

        // Anything but cell text draws everything again: a new row, a moved box.
        document.insertEmptyRow(3);
        QCOMPARE(differingPixels(kept.CreateTextPage(600, 1.0f, -1), LayerRenderer(document).CreateTextPage(600, 1.0f, -1)), 0);
        document.setBox(0, makeBox(-0.7f, 0.1f, 0.5f, 0.1f, 1.0f));
        QCOMPARE(differingPixels(kept.CreateTextPage(600, 1.0f, -1), LayerRenderer(document).CreateTextPage(600, 1.0f, -1)), 0);
    }

    void rowsThatCannotShowAreLeftOutOfTheLargestWheel()
    {
        // 32,767 rows: neighbouring cells lie a twentieth of a pixel apart,
        // so all but a sliver of each is covered by the next. Every text
        // differs, so a left-out row could only change the picture where
        // such slivers lie.
        VolvelleDocument document;
        fillText(document, makeBox(0.3f, -0.05f, 0.5f, 0.1f), 32767);
        LayerRenderer renderer(document);
        const QImage page = renderer.CreateTextPage(500, 1.0f, -1);
        QVERIFY(!page.isNull());
        // The last row lies on top and is drawn whole.
        document.setCell(32766, 0, QStringLiteral("WWWWWWWWWWWW"));
        const QImage changed = renderer.CreateTextPage(500, 1.0f, -1);
        QVERIFY(differingPixels(page, changed) > 20);
        // A row between two drawn ones shows as less than a pixel: a change
        // to it changes at most the pixels along its cell's edge.
        document.setCell(16000, 0, QStringLiteral("WWWWWWWWWWWW"));
        const QImage hidden = renderer.CreateTextPage(500, 1.0f, -1);
        QVERIFY(differingPixels(changed, hidden) <= 60);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TextPictureReuseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_textpicturereuse.moc"
