/*
 * Checks the free functions that turn typed image sizes into pixel counts, pick text scales for
 * export and print, store a page layout as text and read it back, load backdrop pictures and write
 * JPEG files. Each data-driven slot pairs a _data method, which adds named rows, with a body that
 * fetches the row's columns through QFETCH and compares results; QtTest runs the body once per
 * row. The picture and JPEG tests write real files in a QTemporaryDir, which is removed when the
 * slot returns.
 */
#include "core/render/OutputRules.h"
#include "core/document/PageSetup.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPageSize>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

class TestOutputRules : public QObject
{
    Q_OBJECT

private slots:
    void imageSizeField_data();
    void imageSizeField();
    void exportScale_data();
    void exportScale();
    void printSize_data();
    void printSize();
    void pageLayoutRoundTrip_data();
    void pageLayoutRoundTrip();
    void pageLayoutTextForm();
    void unreadablePageLayoutKeepsDefaults_data();
    void unreadablePageLayoutKeepsDefaults();
    void loadsEveryDecodableBackdropType();
    void refusedPicturesNameTheirAbsolutePath_data();
    void refusedPicturesNameTheirAbsolutePath();
    void writeJpegWritesReplacesAndReportsFailure();
};

void TestOutputRules::imageSizeField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("accepted");

    // The accepted range runs from 32 to 2048 inclusive: both bounds pass, and the numbers one
    // past them parse but are refused.
    QTest::newRow("31") << "31" << 31 << false;
    QTest::newRow("32") << "32" << 32 << true;
    QTest::newRow("2048") << "2048" << 2048 << true;
    QTest::newRow("2049") << "2049" << 2049 << false;
    // ParseImageSize reads leading digits after an optional plus sign and stops at the first other
    // character, so "500.9" gives 500 and "640px" gives 640.
    QTest::newRow("fraction truncated") << "500.9" << 500 << true;
    QTest::newRow("trailing letters") << "640px" << 640 << true;
    QTest::newRow("plus sign") << "+64" << 64 << true;
    QTest::newRow("letters") << "abc" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
    // Nothing is skipped before the digits: a leading blank or letters give 0, which
    // IsValidImageSize refuses.
    QTest::newRow("leading blank is not a number") << " 500" << 0 << false;
    QTest::newRow("negative") << "-500" << -500 << false;
    // Overflow saturates at INT_MAX instead of wrapping; the next row is 2^32 + 500, which 32-bit
    // wrapping would turn into an in-range 500.
    QTest::newRow("no wrap on overflow") << "99999999999999999999" << INT_MAX << false;
    QTest::newRow("4294967796 would wrap to 500") << "4294967796" << INT_MAX << false;
}

void TestOutputRules::imageSizeField()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, accepted);
    // Each row pins down both the parsed number and the verdict on it, so a refused row still
    // fixes what was parsed.
    QCOMPARE(ParseImageSize(text), pixels);
    QCOMPARE(IsValidImageSize(ParseImageSize(text)), accepted);
}

void TestOutputRules::exportScale_data()
{
    QTest::addColumn<QSize>("backdrop"); // empty: none
    QTest::addColumn<QString>("initialText");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<float>("scale");

    // With no backdrop the initial text is 500, and the expected scale is the pixel count over 800
    // but never below 1: 1600 gives 2.0, while 400 and 32 stay at 1.0.
    QTest::newRow("no backdrop, 400: nominal size") << QSize() << "500" << 400 << 1.0f;
    QTest::newRow("no backdrop, 800") << QSize() << "500" << 800 << 1.0f;
    QTest::newRow("no backdrop, 1600: twice") << QSize() << "500" << 1600 << 2.0f;
    QTest::newRow("no backdrop, 32 never shrinks") << QSize() << "500" << 32 << 1.0f;
    // With a backdrop the initial text is its smaller side, and the scale is pixels over its width
    // alone: 800/1000 = 0.8, 2048/640 = 3.2 and, for the tall one, 600/300 = 2.0.
    QTest::newRow("1000x800 backdrop at 800") << QSize(1000, 800) << "800" << 800 << 0.8f;
    QTest::newRow("640x480 backdrop at 2048, width only") << QSize(640, 480) << "480" << 2048 << 3.2f;
    QTest::newRow("tall backdrop") << QSize(300, 900) << "300" << 600 << 2.0f;
}

void TestOutputRules::exportScale()
{
    QFETCH(QSize, backdrop);
    QFETCH(QString, initialText);
    QFETCH(int, pixels);
    QFETCH(float, scale);

    QImage backimage;
    // A default QSize is invalid, so rows without a backdrop pass a null QImage.
    if (backdrop.isValid())
        backimage = QImage(backdrop, QImage::Format_RGB32);
    QCOMPARE(InitialImageSizeText(backimage), initialText);
    // QCOMPARE compares floats fuzzily, so a ratio such as 800/1000 need not equal 0.8f bit for
    // bit.
    QCOMPARE(ExportTextScale(pixels, backimage), scale);
}

void TestOutputRules::printSize_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<float>("scale");

    // Qualities 0 to 3 multiply the printable width by quality plus one: 540 gives 540, 1080 and
    // 2160 pixels, with scales 1, 2 and 4.
    QTest::newRow("540 draft") << 540.0 << 0 << 540 << 1.0f;
    QTest::newRow("540 low") << 540.0 << 1 << 1080 << 2.0f;
    QTest::newRow("540 high") << 540.0 << 3 << 2160 << 4.0f;
    // The pixel count is capped at 4096: 1100 × 4 = 4400 becomes 4096, and the scale shrinks to
    // 4096/1100.
    QTest::newRow("1100 high limited") << 1100.0 << 3 << 4096 << float(4096 / 1100.0);
    // The product is truncated, not rounded: 523.28 × 3 = 1569.84 gives 1569.
    QTest::newRow("A4 width truncated") << 523.28 << 2 << 1569 << float(1569 / 523.28);
    // A zero width gives zero pixels, and the scale falls back to 1 rather than dividing by zero.
    QTest::newRow("no printable width") << 0.0 << 1 << 0 << 1.0f;
}

void TestOutputRules::printSize()
{
    QFETCH(double, width);
    QFETCH(int, quality);
    QFETCH(int, pixels);
    QFETCH(float, scale);
    QCOMPARE(PrintPictureSize(width, quality), pixels);
    // In every row with a nonzero width, the text scale is the pixel count just computed divided
    // by the width.
    QCOMPARE(PrintTextScale(pixels, width), scale);
}

void TestOutputRules::pageLayoutRoundTrip_data()
{
    QTest::addColumn<QPageLayout>("layout");

    QTest::newRow("A4 portrait") << QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    QTest::newRow("Letter landscape, uneven margins")
        << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
                       QPageLayout::Point);
    // A size with no name and ExactMatch stays custom, so the round trip must keep exactly 600 by
    // 800 points and not snap to a standard size.
    QTest::newRow("custom size, fractional margins")
        << QPageLayout(QPageSize(QSizeF(600, 800), QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Landscape, QMarginsF(12.5, 0, 7.25, 3), QPageLayout::Point);
    // Margins given in millimetres are compared in points below, so the text form only has to keep
    // their physical size, not the unit.
    QTest::newRow("margins kept in millimetres") << QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                                                QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter);
}

void TestOutputRules::pageLayoutRoundTrip()
{
    QFETCH(QPageLayout, layout);

    QPageLayout restored;
    QVERIFY(PageLayoutFromText(PageLayoutToText(layout), restored));
    QCOMPARE(restored.pageSize().id(), layout.pageSize().id());
    QCOMPARE(restored.orientation(), layout.orientation());
    // The full rectangle is compared in points to cover custom sizes, whose id alone does not
    // carry the dimensions.
    QVERIFY(restored.fullRect(QPageLayout::Point) == layout.fullRect(QPageLayout::Point));
    const QMarginsF want = layout.margins(QPageLayout::Point);
    const QMarginsF got = restored.margins(QPageLayout::Point);
    // Margins pass through text, so they are compared within 1e-6 rather than exactly; on failure
    // the message shows the text form.
    QVERIFY2(qAbs(got.left() - want.left()) < 1e-6 && qAbs(got.top() - want.top()) < 1e-6
                 && qAbs(got.right() - want.right()) < 1e-6 && qAbs(got.bottom() - want.bottom()) < 1e-6,
             qPrintable(PageLayoutToText(layout)));
}

void TestOutputRules::pageLayoutTextForm()
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                         QPageLayout::Point);
    // The written form is a tag followed by semicolon-separated key=value fields for size,
    // orientation and margins, the margins in points as left, top, right, bottom.
    QCOMPARE(PageLayoutToText(a4), QStringLiteral("orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36"));

    // Fields in any order, and fields of a later version, still read.
    QPageLayout read;
    QVERIFY(PageLayoutFromText("orbiscribe-page;margins=1,2,3,4;duplex=long;orientation=landscape;size=Letter", read));
    QCOMPARE(read.pageSize().id(), QPageSize::Letter);
    QCOMPARE(read.orientation(), QPageLayout::Landscape);
    QCOMPARE(read.margins(QPageLayout::Point), QMarginsF(1, 2, 3, 4));

    // An invalid layout is stored as nothing, which means "the printer's defaults".
    QCOMPARE(PageLayoutToText(QPageLayout()), QString());
}

void TestOutputRules::unreadablePageLayoutKeepsDefaults_data()
{
    QTest::addColumn<QString>("text");

    // Every row must make PageLayoutFromText return false: a missing tag, an unknown size name, a
    // zero dimension, an unknown orientation, and margins that are absent, short, negative, not
    // numbers or wider than the page.
    QTest::newRow("empty") << "";
    QTest::newRow("another platform's settings") << "\x01\x02printer=HP LaserJet;copies=2";
    QTest::newRow("unknown size") << "orbiscribe-page;size=Napkin;orientation=portrait;margins=0,0,0,0";
    QTest::newRow("zero custom size") << "orbiscribe-page;size=0x800;orientation=portrait;margins=0,0,0,0";
    QTest::newRow("bad orientation") << "orbiscribe-page;size=A4;orientation=sideways;margins=0,0,0,0";
    QTest::newRow("missing margins") << "orbiscribe-page;size=A4;orientation=portrait";
    QTest::newRow("three margins") << "orbiscribe-page;size=A4;orientation=portrait;margins=1,2,3";
    QTest::newRow("negative margin") << "orbiscribe-page;size=A4;orientation=portrait;margins=-1,0,0,0";
    QTest::newRow("not a number") << "orbiscribe-page;size=A4;orientation=portrait;margins=1,nan,0,0";
    // Left and right margins of 300 points add up to 600, more than an A4 page's width of about
    // 595 points.
    QTest::newRow("margins wider than the page")
        << "orbiscribe-page;size=A4;orientation=portrait;margins=300,0,300,0";
    QTest::newRow("field without value") << "orbiscribe-page;size;orientation=portrait;margins=0,0,0,0";
}

void TestOutputRules::unreadablePageLayoutKeepsDefaults()
{
    QFETCH(QString, text);

    // The defaults differ from every row in size, orientation and margins, so any field written
    // before the failure would show up in the comparison.
    const QPageLayout defaults(QPageSize(QPageSize::B5), QPageLayout::Landscape, QMarginsF(5, 6, 7, 8),
                               QPageLayout::Point);
    QPageLayout layout = defaults;
    QVERIFY(!PageLayoutFromText(text, layout));
    // Reading fails as a whole: the layout passed in is left exactly as it was.
    QVERIFY(layout == defaults);
}

void TestOutputRules::loadsEveryDecodableBackdropType()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage source(40, 24, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);

    // Each format is written with QImageWriter, so the loader is checked against files Qt itself
    // produced.
    for (const char *format : {"bmp", "jpeg", "tiff"}) {
        const QString path = dir.filePath(QStringLiteral("back.") + QLatin1String(format));
        QImageWriter writer(path, format);
        QVERIFY2(writer.write(source), format);
        // The message starts out non-empty, so the check below proves that a successful load
        // clears it.
        QString message = QStringLiteral("stale");
        const QImage loaded = LoadPicture(path, &message);
        QCOMPARE(loaded.size(), QSize(40, 24));
        QVERIFY(message.isEmpty());
    }

    // Qt reads GIF but cannot write it: a one-pixel GIF89a by hand.
    const QByteArray gif = QByteArray::fromHex("474946383961010001008000" "00ffffff000000"
                                               "21f90401000000002c00000000010001000002024401003b");
    QFile gifFile(dir.filePath(QStringLiteral("back.gif")));
    QVERIFY(gifFile.open(QIODevice::WriteOnly));
    gifFile.write(gif);
    gifFile.close();
    QString message;
    // Only the 1 by 1 size of the GIF is checked here; its message is not.
    QCOMPARE(LoadPicture(gifFile.fileName(), &message).size(), QSize(1, 1));
}

void TestOutputRules::refusedPicturesNameTheirAbsolutePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: no file at all

    // A valid 8 by 8 BMP is built in memory, to be saved under PICT names and cut short below.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");

    // PICT cannot be decoded, even when the bytes inside happen to be readable.
    QTest::newRow("pict") << "art.pict" << bmp;
    // Upper-case PCT is refused as well, so these extensions are matched without regard to case.
    QTest::newRow("pct") << "art.PCT" << bmp;
    QTest::newRow("pic") << "art.pic" << bmp;
    QTest::newRow("mac") << "art.mac" << bmp;
    QTest::newRow("text named jpg") << "notes.jpg" << QByteArray("just some words\n");
    // The first 20 bytes keep the BMP signature but lose the pixel data, so decoding must fail.
    QTest::newRow("truncated bmp") << "cut.bmp" << bmp.left(20);
    // An empty content column writes no file, so LoadPicture meets a path that does not exist.
    QTest::newRow("missing file") << "gone.gif" << QByteArray();
}

void TestOutputRules::refusedPicturesNameTheirAbsolutePath()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!content.isEmpty()) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Given a relative name, the message still carries the absolute path.
    const QString previous = QDir::currentPath();
    // The current folder is switched so the bare name resolves inside the temporary folder; it is
    // restored before any check, so a failing check cannot leave it changed.
    QVERIFY(QDir::setCurrent(dir.path()));
    QString message;
    const QImage loaded = LoadPicture(name, &message);
    QDir::setCurrent(previous);

    QVERIFY(loaded.isNull());
    // The message is a fixed sentence followed by the absolute path, the same for every kind of
    // refusal in the rows above.
    QCOMPARE(message, QStringLiteral("Could not open the picture file ") + QDir(dir.path()).absoluteFilePath(name));
}

void TestOutputRules::writeJpegWritesReplacesAndReportsFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("layer.jpg"));

    // The first write creates the file; the second, larger image must replace it, so the reader
    // below sees 96 by 96.
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::white);
    QVERIFY(WriteJpeg(small, path));
    // A fully transparent ARGB image must still write, although JPEG keeps no alpha channel.
    QImage big(96, 96, QImage::Format_ARGB32);
    big.fill(Qt::transparent);
    QVERIFY(WriteJpeg(big, path));

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(96, 96));

    // Three failures follow: a folder that does not exist, a path that is a folder, and a null
    // image.
    QVERIFY(!WriteJpeg(small, dir.filePath(QStringLiteral("missing/folder/layer.jpg"))));
    QVERIFY(!WriteJpeg(small, dir.path())); // a folder is no file
    QVERIFY(!WriteJpeg(QImage(), dir.filePath(QStringLiteral("empty.jpg"))));
    // A refused null image leaves no file behind, not even an empty one.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("empty.jpg"))));
    QCOMPARE(QImageReader(path).size(), QSize(96, 96)); // failures never touch the good file
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough for reading and
// writing QImage files.
QTEST_GUILESS_MAIN(TestOutputRules)
#include "test_outputrules.moc"
