// The pictures an export could not read, as listed for the person.
#include "core/document/VolvelleDocument.h"
#include "core/render/UnreadPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Builds a document whose picture column names found, missing, unreadable and outside-the-folder
// files, then checks the list of pictures that could not be read.
class TestUnreadPictures : public QObject
{
    Q_OBJECT

private slots:
    void listsEachPictureDrawnAsPlaceholderOnce();
};

void TestUnreadPictures::listsEachPictureDrawnAsPlaceholderOnce()
{
    QTemporaryDir folder;
    QTemporaryDir beside;
    QVERIFY(folder.isValid() && beside.isValid());
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(folder.filePath("star.png")));
    QVERIFY(red.save(beside.filePath("private.png")));
    QFile notes(folder.filePath("notes.png"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("no picture") > 0);
    notes.close();
    // A link inside the document's folder that points at a file in the other folder still counts
    // as outside it.
    QVERIFY(QFile::link(beside.filePath("private.png"), folder.filePath("away.png")));
    // Both temporary folders sit side by side, so this relative name climbs out of the document's
    // folder into the other one.
    const QString climbing = "../" + QFileInfo(beside.path()).fileName() + "/private.png";

    // One text column, whose names are never pictures, and one picture column.
    DocumentContents contents;
    contents.headings = {"Text", "Pictures"};
    Box pictures = Box::newBox();
    pictures.boxpictureflag = true;
    contents.boxes = {Box::newBox(), pictures};
    // star.png and climbing each appear twice, yet the expected list holds each once, in the order
    // first met; the empty name gives no entry.
    const QStringList names = {"star.png", "", climbing, beside.filePath("private.png"), "moon.png",
                               "notes.png", "star.png", "away.png", climbing};
    for (const QString &name : names)
        contents.rows.push_back({"../text/only.png", name});
    VolvelleDocument document;
    document.replaceContents(contents, QImage());
    document.setTheFile(folder.filePath("wheel.vol"));

    const QStringList expected = {
        "\"" + climbing + "\": outside the document's folder",
        "\"" + beside.filePath("private.png") + "\": outside the document's folder",
        "\"moon.png\": no such file",
        "\"notes.png\": not a picture that can be read",
        "\"away.png\": outside the document's folder",
    };
    QCOMPARE(DescribeUnreadPictures(FindUnreadPictures(document)), expected);

    // Every picture there: nothing to tell.
    for (int row = 2; row < document.rows(); ++row)
        document.setCell(row, 1, "star.png");
    QVERIFY(FindUnreadPictures(document).empty());
}

QTEST_GUILESS_MAIN(TestUnreadPictures)
#include "test_unreadpictures.moc"
