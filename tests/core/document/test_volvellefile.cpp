/*
 * Checks the versioned binary format that VolvelleFile reads and writes: a big-endian version tag,
 * one record per column, a row count, the cells, the backdrop path, a page-setup text and a font
 * per column. The helpers write and read run writeTo and readFrom over in-memory buffers, while
 * the Bytes builder lays a file out field by field so that results can be compared byte for byte.
 * Every read takes the current document's contents, because fields an older version lacks are kept
 * from it. Further checks go through save, open and loadBackdrop on real temporary files: failed
 * and refused saves, backdrop search rules, and window faces carried inside the page-setup text.
 */
#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "support/FileBytes.h"
#include "support/ScopedFileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// On refusal the reason is only logged; refusesWhatDoesNotFit shows that nothing reaches the
// buffer in that case.
QByteArray write(const DocumentContents &contents)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString whatDoesNotFit;
    if (!VolvelleFile::writeTo(contents, buffer, &whatDoesNotFit))
        qWarning() << "write refused:" << whatDoesNotFit;
    return bytes;
}

// An empty optional means the bytes were rejected; `current` supplies the fields the file's
// version does not hold.
std::optional<DocumentContents> read(const QByteArray &bytes, const DocumentContents &current)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return VolvelleFile::readFrom(buffer, current);
}

// A fresh document has one column headed "First" and one row with one empty cell, as the 49-byte
// layout below spells out.
DocumentContents newContents()
{
    return VolvelleDocument().contents();
}

Box box(float x, float y, float dx, float dy, float angle, const QString &font, float size, bool picture)
{
    Box b;
    b.boxx = x;
    b.boxy = y;
    b.boxdx = dx;
    b.boxdy = dy;
    b.boxorientation = angle;
    b.boxtextfont = font;
    b.boxtextsize = size;
    b.boxpictureflag = picture;
    return b;
}

// Covers a multi-byte heading, an empty heading, empty cells, a tab and a newline in a cell, a
// rotated box, a picture box, a backdrop and a foreign page-setup text.
DocumentContents variedContents()
{
    DocumentContents c;
    c.headings = {QStringLiteral("Month"), QStringLiteral("Zodiac ♈"), QString()};
    c.rows = {{QStringLiteral("January"), QStringLiteral("Wassermann ♒"), QStringLiteral("pics/jan.png")},
              {QString(), QStringLiteral("x"), QStringLiteral("pics/feb.png")},
              {QStringLiteral("März"), QString(), QString()},
              {QStringLiteral("April"), QStringLiteral("日本語"), QStringLiteral("a\tb\nc")}};
    c.boxes = {box(-0.8f, 0.0f, 0.4f, 0.1f, 0.0f, QStringLiteral("DejaVu Sans"), 12.0f, false),
               box(0.25f, -0.5f, 0.3f, 0.05f, 1.5707964f, QStringLiteral("DejaVu Serif"), 9.5f, false),
               box(0.1f, 0.6f, 0.2f, 0.2f, -3.0f, QString(), 0.0f, true)};
    c.backdropPath = QStringLiteral("/home/user/Bilder/Hintergrund.png");
    c.printerInfo = QStringLiteral("paper=A4;orientation=portrait;margins=10,10,10,10");
    return c;
}

// Boxes are compared field by field through sameSavedFields, and a failure names the box index.
void compareContents(const DocumentContents &actual, const DocumentContents &expected)
{
    QCOMPARE(actual.headings, expected.headings);
    QCOMPARE(actual.rows.size(), expected.rows.size());
    // A row may leave out its empty cells at the end.
    for (size_t r = 0; r < expected.rows.size(); ++r)
        for (qsizetype c = 0; c < expected.headings.size(); ++c)
            QCOMPARE(actual.rows[r].value(c), expected.rows[r].value(c));
    QCOMPARE(actual.boxes.size(), expected.boxes.size());
    for (size_t i = 0; i < expected.boxes.size(); ++i)
        QVERIFY2(actual.boxes[i].sameSavedFields(expected.boxes[i]), qPrintable(QString::number(i)));
    QCOMPARE(actual.backdropPath, expected.backdropPath);
    QCOMPARE(actual.printerInfo, expected.printerInfo);
}

// The tail every version shares after the column records, for a table of
// one column and one row.
Bytes &oneCellTail(Bytes &b, const QByteArray &cell)
{
    // A row count of 1, a column count of 1, the cell as counted text (two-byte length, then
    // bytes), an empty backdrop short string (one length byte), a second column count of 1 and an
    // empty page setup.
    return b.int16(1).int16(1).countedText(cell).shortString("").int16(1).countedText("");
}

// A 4 x 3 picture, so that open can be shown to have loaded this very file.
bool savePicture(const QString &path)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture.save(path, "PNG");
}


// Switches the current folder for one test and back.
class CurrentFolder
{
public:
    // Restores the previous folder in the destructor, so a failing check cannot leave the next
    // test in the wrong folder.
    explicit CurrentFolder(const QString &path) : previous_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

} // namespace

class TestVolvelleFile : public QObject
{
    Q_OBJECT

private slots:
    void newDocumentIsFortyNineBytes();
    void variedDocumentRoundTrips();
    void readsEveryVersion_data();
    void readsEveryVersion();
    void readKeepsExistingBoxesAndDropsSurplusColumns();
    void pictureFlagAnyNonZeroByteIsTrue();
    void fileWithoutColumnsReads();
    void rejectsDamagedFiles_data();
    void rejectsDamagedFiles();
    void everyTruncationIsInvalid();
    void textEncoding_data();
    void textEncoding();
    void refusesWhatDoesNotFit_data();
    void refusesWhatDoesNotFit();
    void saveAndOpen();
    void frontOnlyFilesSaveByteForByte_data();
    void frontOnlyFilesSaveByteForByte();
    void doubleSidedFilesKeepEveryFace_data();
    void doubleSidedFilesKeepEveryFace();
    void readersThatIgnoreFacesSeeTheSamePageSetup();
    void saveFailureReportsPathAndKeepsPreviousFile();
    void saveIntoReadOnlyFolderKeepsPreviousFile();
    void openReportsUnreadableAndInvalidFiles();
    void backdropFallbacks_data();
    void backdropFallbacks();
};

void TestVolvelleFile::newDocumentIsFortyNineBytes()
{
    const QByteArray expected = QByteArray::fromHex("000004D6"            // tag 1238
                                                    "0001"                // nc
                                                    "054669727374"        // "First"
                                                    "BF4CCCCD" "00000000" // -0.8, 0
                                                    "3ECCCCCD" "3DCCCCCD" // 0.4, 0.1
                                                    "00000000" "00"       // angle, picture flag
                                                    "0001" "0001" "0000"  // nr, nc, one empty cell
                                                    "00" "0001" "0000"    // backdrop, nc, page setup
                                                    "00" "00000000");     // font, size
    // 4 tag + 2 count + 6 heading + 16 geometry + 4 angle + 1 flag + 6 rows + 5 backdrop, count
    // and page setup + 5 font and size = 49.
    const QByteArray bytes = write(newContents());
    QCOMPARE(bytes.size(), 49);
    QCOMPARE(bytes.toHex(), expected.toHex());

    const auto back = read(bytes, newContents());
    QVERIFY(back);
    compareContents(*back, newContents());
}

void TestVolvelleFile::variedDocumentRoundTrips()
{
    const DocumentContents original = variedContents();
    const QByteArray bytes = write(original);

    // The zodiac heading's length byte counts UTF-8 bytes, not characters.
    const QByteArray zodiac = QStringLiteral("Zodiac ♈").toUtf8();
    QCOMPARE(zodiac.size(), 10);
    // A heading is a short string: one length byte, here 10, then the UTF-8 bytes.
    QVERIFY(bytes.contains(char(zodiac.size()) + zodiac));
    const QByteArray japanese = QStringLiteral("日本語").toUtf8();
    // A cell has a two-byte big-endian length: three 3-byte characters give 0009.
    QVERIFY(bytes.contains(QByteArray::fromHex("0009") + japanese));

    // Reading over an unrelated document replaces everything the file holds.
    DocumentContents other = newContents();
    // The five columns and old boxes must give way to the file's three columns, which also shows
    // that surplus columns are dropped.
    other.headings = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                      QStringLiteral("E")};
    other.boxes.assign(5, box(1, 1, 1, 1, 1, QStringLiteral("Old"), 30, true));
    const auto back = read(bytes, other);
    QVERIFY(back);
    compareContents(*back, original);
    // Writing what was read gives the same bytes again.
    QCOMPARE(write(*back), bytes);
}

void TestVolvelleFile::readsEveryVersion_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("font");
    QTest::addColumn<float>("size");

    // Fields a version lacks keep those of the current document: heading
    // "First", no picture, font "Keep", size 7.
    for (int tag = 1235; tag <= 1238; ++tag) {
        // The version runs from 1 for tag 1235 to 4 for tag 1238: version 4 adds a heading per
        // column, version 3 a picture flag, and version 2 a font and size per column after the
        // tail.
        const int v = tag - 1234;
        Bytes b;
        b.int32(tag).int16(1);
        if (v >= 4)
            b.shortString("Planets");
        b.geometry(0.5f, -0.25f, 0.3f, 0.2f, 1.0f);
        if (v >= 3)
            b.byte(1);
        oneCellTail(b, "Mars");
        if (v >= 2)
            b.shortString("DejaVu Sans").float32(14.0f);
        // The row is named by its tag; a version without a field expects the value of `current`,
        // set up in readsEveryVersion.
        QTest::addRow("%d", tag) << tag << b.data << (v >= 4 ? "Planets" : "First") << (v >= 3)
                                 << (v >= 2 ? "DejaVu Sans" : "Keep") << (v >= 2 ? 14.0f : 7.0f);
    }
}

void TestVolvelleFile::readsEveryVersion()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, heading);
    QFETCH(bool, picture);
    QFETCH(QString, font);
    QFETCH(float, size);

    // A font and size that no new document has, so that kept values can be told apart from read
    // ones.
    DocumentContents current = newContents();
    current.boxes[0].boxtextfont = QStringLiteral("Keep");
    current.boxes[0].boxtextsize = 7.0f;
    const auto back = read(file, current);
    QVERIFY(back);
    QCOMPARE(back->headings, QStringList{heading});
    QCOMPARE(back->rows.size(), size_t(1));
    QCOMPARE(back->rows[0], QStringList{QStringLiteral("Mars")});
    const Box &b = back->boxes.at(0);
    QCOMPARE(b.boxx, 0.5f);
    QCOMPARE(b.boxy, -0.25f);
    QCOMPARE(b.boxdx, 0.3f);
    QCOMPARE(b.boxdy, 0.2f);
    QCOMPARE(b.boxorientation, 1.0f);
    QCOMPARE(b.boxpictureflag, picture);
    QCOMPARE(b.boxtextfont, font);
    QCOMPARE(b.boxtextsize, size);
}

void TestVolvelleFile::readKeepsExistingBoxesAndDropsSurplusColumns()
{
    // A 1235 file of two columns and no rows read over a one-column document:
    // column 0 keeps its heading, font and picture mode; column 1 is new.
    DocumentContents current = newContents();
    current.boxes[0] = box(0, 0, 0, 0, 0, QStringLiteral("Keep"), 11, true);
    Bytes b;
    // A version-1235 column record is geometry alone: no heading and no picture flag.
    b.int32(1235).int16(2).geometry(1, 2, 3, 4, 5).geometry(6, 7, 8, 9, 10);
    // No rows, then an empty backdrop, the column count again and an empty page setup; this
    // version stores no fonts.
    b.int16(0).int16(2).shortString("").int16(2).countedText("");
    auto back = read(b.data, current);
    QVERIFY(back);
    QCOMPARE(back->headings, (QStringList{QStringLiteral("First"), QString()}));
    QVERIFY(back->rows.empty());
    // Column 0 takes its geometry from the file but keeps the font, size and picture mode it had.
    QVERIFY(back->boxes[0].sameSavedFields(box(1, 2, 3, 4, 5, QStringLiteral("Keep"), 11, true)));
    // Column 1 had no box before, so it gets an empty font, size 0 and no picture.
    QVERIFY(back->boxes[1].sameSavedFields(box(6, 7, 8, 9, 10, QString(), 0, false)));

    // The same kind of file with one column, read over that result, leaves one column.
    Bytes one;
    one.int32(1235).int16(1).geometry(1, 1, 1, 1, 1).int16(0).int16(1).shortString("").int16(1).countedText("");
    // Read over the two-column result, the one-column file drops the second heading and box.
    back = read(one.data, *back);
    QVERIFY(back);
    QCOMPARE(back->headings, QStringList{QStringLiteral("First")});
    QCOMPARE(back->boxes.size(), size_t(1));
}

void TestVolvelleFile::pictureFlagAnyNonZeroByteIsTrue()
{
    // Any flag byte other than 0 reads as a picture, including 2 and 255.
    for (const int flag : {0, 1, 2, 255}) {
        Bytes b;
        b.int32(1237).int16(1).geometry(0, 0, 0, 0, 0).byte(flag);
        // Version 1237 has font and size fields, so they follow the tail here.
        oneCellTail(b, "").shortString("").float32(0);
        const auto back = read(b.data, newContents());
        QVERIFY(back);
        QCOMPARE(back->boxes[0].boxpictureflag, flag != 0);
    }
}

void TestVolvelleFile::fileWithoutColumnsReads()
{
    Bytes b;
    // Zero columns and three rows, so no row holds a cell bytes; then an empty backdrop, a column
    // count of 0 and an empty page setup. Writing the result back must keep the three rows, giving
    // identical bytes.
    b.int32(1238).int16(0).int16(3).int16(0).shortString("").int16(0).countedText("");
    const auto back = read(b.data, newContents());
    QVERIFY(back);
    QVERIFY(back->headings.isEmpty());
    QVERIFY(back->boxes.empty());
    QCOMPARE(back->rows.size(), size_t(3));
    QVERIFY(back->rows[0].isEmpty());
    // What is written of such a table reads back the same.
    QCOMPARE(write(*back), b.data);
}

void TestVolvelleFile::rejectsDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");

    // A valid version-1238 start of one column, headed "H" with zero geometry, which the cases
    // below cut off or extend with bad fields.
    const auto column = [](Bytes &b) -> Bytes & { return b.shortString("H").geometry(0, 0, 0, 0, 0).byte(0); };
    const auto valid = [&]() {
        Bytes b;
        b.int32(1238).int16(1);
        column(b);
        return b;
    };

    QTest::newRow("empty") << QByteArray();
    // Only tags from 1235 to 1238 are accepted.
    QTest::newRow("tag 1234") << Bytes().int32(1234).data + valid().data.mid(4);
    QTest::newRow("tag 1239") << Bytes().int32(1239).data + valid().data.mid(4);
    // The tag's bytes in reverse order read as another number, not as 1238.
    QTest::newRow("tag little-endian") << QByteArray::fromHex("D6040000") + valid().data.mid(4);
    // The zero padding makes the file long enough that the bad count is what fails, not the file
    // ending early.
    QTest::newRow("negative columns") << Bytes().int32(1238).int16(-1).data + QByteArray(200, '\0');
    // 32767 column records would need far more than the 200 bytes that follow.
    QTest::newRow("huge column count") << Bytes().int32(1238).int16(32767).data + QByteArray(200, '\0');
    {
        Bytes b = valid();
        b.int16(-5).int16(1);
        QTest::newRow("negative rows") << b.data + QByteArray(200, '\0');
    }
    {
        Bytes b = valid();
        // 32767 rows declared, with one cell's bytes behind them.
        b.int16(32767).int16(1).countedText("a");
        QTest::newRow("huge row count") << b.data + QByteArray(200, '\0');
    }
    {
        Bytes b = valid();
        // A cell length of -1.
        b.int16(1).int16(1).int16(-1);
        QTest::newRow("negative text length") << b.data + QByteArray(200, '\0');
    }
    {
        Bytes b = valid();
        // A cell length of 32767 with a single byte after it.
        b.int16(1).int16(1).int16(32767).byte('x');
        QTest::newRow("text longer than the file") << b.data;
    }
    {
        Bytes b;
        // A NaN in the first geometry field is enough to reject an otherwise complete file.
        b.int32(1238).int16(1).shortString("H").float32(std::numeric_limits<float>::quiet_NaN());
        b.float32(0).float32(0).float32(0).float32(0).byte(0);
        oneCellTail(b, "").shortString("").float32(0);
        QTest::newRow("NaN geometry") << b.data;
    }
}

void TestVolvelleFile::rejectsDamagedFiles()
{
    QFETCH(QByteArray, file);
    QVERIFY(!read(file, newContents()));
}

void TestVolvelleFile::everyTruncationIsInvalid()
{
    const QByteArray whole = write(variedContents());
    QVERIFY(read(whole, newContents()));
    // Every prefix from 0 bytes up to one byte short of the whole must be rejected.
    for (qsizetype cut = 0; cut < whole.size(); ++cut)
        QVERIFY2(!read(whole.left(cut), newContents()), qPrintable(QStringLiteral("cut at %1").arg(cut)));

    // Old versions end earlier, and are as strict about it.
    Bytes old;
    old.int32(1235).int16(1).geometry(0, 0, 0, 0, 0);
    oneCellTail(old, "cell");
    // Removing the last byte leaves half of the empty page setup's two-byte length.
    old.data.chop(1);
    QVERIFY(!read(old.data, newContents()));
}

void TestVolvelleFile::textEncoding_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");

    // Text is read as UTF-8 when it is valid UTF-8.
    QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9") << QStringLiteral("café");
    // Bytes that are not valid UTF-8 are read as Latin-1, where the byte E9 is "é".
    QTest::newRow("latin-1") << QByteArray("caf\xE9") << QStringLiteral("café");
    // A lone lead byte is not valid UTF-8, so it also falls back to Latin-1.
    QTest::newRow("cut utf-8 sequence") << QByteArray("\xC3") << QStringLiteral("Ã");
    // A byte-order mark is not stripped; it stays as U+FEFF at the front of the text.
    QTest::newRow("leading byte-order mark kept") << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
}

void TestVolvelleFile::textEncoding()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);

    Bytes b;
    b.int32(1238).int16(1).shortString(stored).geometry(0, 0, 0, 0, 0).byte(0);
    // The same stored bytes go into every text field, so each field is shown to be decoded the
    // same way.
    b.int16(1).int16(1).countedText(stored).shortString(stored).int16(1).countedText(stored);
    b.shortString(stored).float32(0);
    const auto back = read(b.data, newContents());
    QVERIFY(back);
    QCOMPARE(back->headings.at(0), text);
    QCOMPARE(back->rows.at(0).at(0), text);
    QCOMPARE(back->backdropPath, text);
    QCOMPARE(back->printerInfo, text);
    QCOMPARE(back->boxes.at(0).boxtextfont, text);
}

void TestVolvelleFile::refusesWhatDoesNotFit_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("named");

    // The enum matches the one in refusesWhatDoesNotFit, which reads `field` back as these values.
    enum { Heading, Font, Backdrop, Cell, PrinterInfo, Rows, Columns };
    // "é" is two bytes, so 128 of them overflow a short string.
    QTest::newRow("heading 255 bytes") << int(Heading) << 255 << true << QString();
    // Short strings hold at most 255 bytes and counted texts at most 32767. The names count from
    // 1, so rows[1][1] is reported as "row 2 of column 2".
    QTest::newRow("heading 256 bytes") << int(Heading) << 256 << false << "heading of column 2";
    QTest::newRow("font 256 bytes") << int(Font) << 256 << false << "font name of column 2";
    QTest::newRow("backdrop 256 bytes") << int(Backdrop) << 256 << false << "backdrop";
    QTest::newRow("cell 32767 bytes") << int(Cell) << 32767 << true << QString();
    QTest::newRow("cell 32768 bytes") << int(Cell) << 32768 << false << "row 2 of column 2";
    QTest::newRow("page setup 32768 bytes") << int(PrinterInfo) << 32768 << false << "page setup";
    // The row and column cases use `bytes` as a count instead of a text length.
    QTest::newRow("32767 rows") << int(Rows) << 32767 << true << QString();
    QTest::newRow("32768 rows") << int(Rows) << 32768 << false << "rows";
    QTest::newRow("32768 columns") << int(Columns) << 32768 << false << "columns";
}

void TestVolvelleFile::refusesWhatDoesNotFit()
{
    QFETCH(int, field);
    QFETCH(int, bytes);
    QFETCH(bool, fits);
    QFETCH(QString, named);

    enum { Heading, Font, Backdrop, Cell, PrinterInfo, Rows, Columns };
    // An odd byte count ends in one ASCII letter after two-byte characters.
    const QString text = QString(bytes / 2, QChar(0xE9)) + QString(bytes % 2, QLatin1Char('x'));
    // For 255 bytes: 127 "é" make 254 bytes, and one "x" brings the total to 255.
    QCOMPARE(text.toUtf8().size(), bytes);

    // A two-by-two table, so that each field under test sits in the second column or row.
    DocumentContents c;
    c.headings = {QStringLiteral("A"), QStringLiteral("B")};
    c.rows = {{QString(), QString()}, {QString(), QString()}};
    c.boxes.assign(2, Box::newBox());
    switch (field) {
    case Heading: c.headings[1] = text; break;
    case Font: c.boxes[1].boxtextfont = text; break;
    case Backdrop: c.backdropPath = text; break;
    case Cell: c.rows[1][1] = text; break;
    case PrinterInfo: c.printerInfo = text; break;
    case Rows: c.rows.assign(size_t(bytes), QStringList{QString(), QString()}); break;
    case Columns:
        // The column case leaves no rows, so only the column count itself is too large.
        c.headings = QStringList(bytes, QString());
        c.boxes.assign(size_t(bytes), Box());
        c.rows.clear();
        break;
    }

    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    // A stale value shows that a successful write empties the message.
    QString whatDoesNotFit = QStringLiteral("stale");
    QCOMPARE(VolvelleFile::writeTo(c, buffer, &whatDoesNotFit), fits);
    if (fits) {
        QVERIFY(whatDoesNotFit.isEmpty());
        const auto back = read(written, newContents());
        QVERIFY(back);
        compareContents(*back, c);
    } else {
        // A refused write puts nothing into the buffer.
        QVERIFY(written.isEmpty());
        QVERIFY2(whatDoesNotFit.contains(named), qPrintable(whatDoesNotFit));
    }
}

void TestVolvelleFile::saveAndOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Saved Volvelle.vol"));

    DocumentContents contents = variedContents();
    contents.backdropPath = dir.filePath(QStringLiteral("art.png"));
    QVERIFY(savePicture(contents.backdropPath));

    // 500 bytes, more than the saved file takes, so a save that wrote over the old file without
    // truncating it would leave bytes behind.
    QFile previous(path);
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write(QByteArray(500, 'z'));
    previous.close();

    const VolvelleFile::SaveResult saved = VolvelleFile::save(contents, path);
    QCOMPARE(saved.status, VolvelleFile::SaveStatus::Saved);
    QVERIFY(saved.message.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), write(contents)); // replaced, not appended to
    file.close();

    // Opening also loads the backdrop picture from the path the contents hold.
    const VolvelleFile::OpenResult opened = VolvelleFile::open(path, newContents());
    QCOMPARE(opened.status, VolvelleFile::OpenStatus::Opened);
    compareContents(opened.contents, contents);
    QCOMPARE(opened.backimage.size(), QSize(4, 3));

    // Too long: refused with the reason, and the saved file is untouched.
    DocumentContents tooLong = contents;
    // 300 bytes is over the 255 that a heading can hold.
    tooLong.headings[0] = QString(300, QLatin1Char('h'));
    const VolvelleFile::SaveResult refused = VolvelleFile::save(tooLong, path);
    QCOMPARE(refused.status, VolvelleFile::SaveStatus::TooLong);
    QVERIFY(refused.message.contains(QStringLiteral("heading of column 1")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), write(contents));
}

void TestVolvelleFile::saveFailureReportsPathAndKeepsPreviousFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray previousContent("previous content");

    // A folder that does not exist.
    const QString missing = dir.filePath(QStringLiteral("gone/x.vol"));
    // The message names the path and ends with the system's error text.
    VolvelleFile::SaveResult result = VolvelleFile::save(newContents(), missing);
    QCOMPARE(result.status, VolvelleFile::SaveStatus::WriteFailed);
    QCOMPARE(result.message, QStringLiteral("Could not create or write to the output file ") + missing + ": No such file or directory");

    // Relative paths are reported absolute.
    {
        CurrentFolder here(dir.path());
        result = VolvelleFile::save(newContents(), QStringLiteral("gone/y.vol"));
        QCOMPARE(result.message,
                 QStringLiteral("Could not create or write to the output file ") + dir.filePath("gone/y.vol")
                     + ": No such file or directory");
    }

#ifdef Q_OS_UNIX
    // A write that fails part-way (the file size limit stands in for a full
    // disk, and holds for root too): the previous file survives.
    const QString partial = dir.filePath(QStringLiteral("partial.vol"));
    QVERIFY(WriteFile(partial, previousContent));
    DocumentContents big = newContents();
    big.rows[0] = QStringList{QString(20000, QLatin1Char('b'))};
    // The 20000-byte cell cannot fit under a 1000-byte file size limit, so the write fails
    // part-way.
    ScopedFileSizeLimit limit(1000);
    QVERIFY(limit.ok());
    result = VolvelleFile::save(big, partial);
    // The limit is lifted before the checks, so that the rest of the test can write files again.
    limit.lift();
    QCOMPARE(result.status, VolvelleFile::SaveStatus::WriteFailed);
    QCOMPARE(result.message, QStringLiteral("Could not create or write to the output file ") + partial + ": File too large");
    QCOMPARE(ContentOf(partial), previousContent);
    // No other file is left behind in the folder after the failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("partial.vol")});
#endif
}

void TestVolvelleFile::saveIntoReadOnlyFolderKeepsPreviousFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(locked));
    const QString lockedFile = locked + QStringLiteral("/doc.vol");
    QVERIFY(WriteFile(lockedFile, "previous content"));
    // Owner may read and enter the folder but not write into it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Root may write anywhere, so the folder's lock is checked first.
    const bool lockHolds = ::access(qPrintable(locked), W_OK) != 0;
    const VolvelleFile::SaveResult result = VolvelleFile::save(variedContents(), lockedFile);
    // Write permission is restored before the result is checked or the test is skipped, so the
    // temporary folder can be removed afterwards.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!lockHolds)
        QSKIP("Running with rights to write into a read-only folder");
    QCOMPARE(result.status, VolvelleFile::SaveStatus::WriteFailed);
    QCOMPARE(result.message, QStringLiteral("Could not create or write to the output file ") + lockedFile + ": Permission denied");
    QCOMPARE(ContentOf(lockedFile), QByteArray("previous content"));
#else
    QSKIP("Folder permissions are checked on Unix only");
#endif
}

void TestVolvelleFile::openReportsUnreadableAndInvalidFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    DocumentContents current = newContents();
    current.rows[0] = QStringList{QStringLiteral("typed")};

    const QString missing = dir.filePath(QStringLiteral("missing.vol"));
    VolvelleFile::OpenResult result = VolvelleFile::open(missing, current);
    QCOMPARE(result.status, VolvelleFile::OpenStatus::CannotRead);
    QCOMPARE(result.message, QStringLiteral("Could not read the file ") + missing);

    const QString bad = dir.filePath(QStringLiteral("bad.vol"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A valid new file with its tag changed to 1239.
    file.write(Bytes().int32(1239).data + write(newContents()).mid(4));
    file.close();
    result = VolvelleFile::open(bad, current);
    QCOMPARE(result.status, VolvelleFile::OpenStatus::Invalid);
    QCOMPARE(result.message, QStringLiteral("Invalid saved Volvelle file"));
    // On an invalid file the contents returned are the current ones, and no picture is loaded.
    compareContents(result.contents, current);
    QVERIFY(result.backimage.isNull());
}

void TestVolvelleFile::backdropFallbacks_data()
{
    // Folders inside one temporary root: "doc" holds the document, "pics"
    // exists, "cwd" is the current folder. Picture files are placed as listed.
    QTest::addColumn<QString>("stored");      // relative to the root when it starts with '/'
    QTest::addColumn<QStringList>("pictures"); // where pictures lie, relative to the root
    QTest::addColumn<bool>("found");

    // Search order by these cases: the stored path; if its folder is gone, the document's folder;
    // in either case, the current folder.
    QTest::newRow("stored path") << "/pics/art.png" << QStringList{"pics/art.png"} << true;
    QTest::newRow("folder gone, picture beside the document")
        << "/moved/art.png" << QStringList{"doc/art.png"} << true;
    QTest::newRow("folder gone, picture in the current folder")
        << "/moved/art.png" << QStringList{"cwd/art.png"} << true;
    // The stored folder exists, so the document's folder is not searched.
    QTest::newRow("folder exists, file gone: document folder not searched")
        << "/pics/art.png" << QStringList{"doc/art.png"} << false;
    QTest::newRow("folder exists, file gone: current folder tried")
        << "/pics/art.png" << QStringList{"cwd/art.png"} << true;
    // A colon-separated path is searched by its last part beside the document.
    QTest::newRow("colon-separated path, picture beside the document")
        << "Disk:Pictures:art.png" << QStringList{"doc/art.png"} << true;
    QTest::newRow("found nowhere") << "/moved/art.png" << QStringList{} << false;
    QTest::newRow("no backdrop") << "" << QStringList{"doc/art.png", "cwd/art.png"} << false;
    // A path that ends in a separator has no file name, so nothing is found.
    QTest::newRow("path ends in a separator") << "/moved/" << QStringList{"doc/art.png"} << false;
}

void TestVolvelleFile::backdropFallbacks()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, pictures);
    QFETCH(bool, found);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir rootDir(root.path());
    for (const char *folder : {"doc", "pics", "cwd"})
        QVERIFY(rootDir.mkdir(QLatin1String(folder)));
    for (const QString &picture : pictures)
        QVERIFY(savePicture(rootDir.filePath(picture)));
    // Paths that start with '/' are placed inside the temporary root.
    if (stored.startsWith(QLatin1Char('/')))
        stored = root.path() + stored;

    CurrentFolder here(rootDir.filePath(QStringLiteral("cwd")));
    const QImage picture = VolvelleFile::loadBackdrop(stored, rootDir.filePath(QStringLiteral("doc/file.vol")));
    QCOMPARE(!picture.isNull(), found);
}

// Files this program saved with every window on the front: opened and saved
// again, not one byte changes.
void TestVolvelleFile::frontOnlyFilesSaveByteForByte_data()
{
    QTest::addColumn<QByteArray>("file");
    // The corpus files are found relative to TEST_DATA_DIR.
    const QDir corpus(QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../fuzz/corpus/fuzz_volvellefile")));
    for (const char *name : {"new-document.vol", "calendar.vol", "empty-cells.vol", "no-columns.vol"}) {
        const QByteArray file = ContentOf(corpus.filePath(QLatin1String(name)));
        QVERIFY2(!file.isEmpty(), name);
        QTest::newRow(name) << file;
    }
    // A fresh one, laid out by hand: a page setup with making settings,
    // a picture column, a backdrop.
    const QByteArray setup = "orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36;"
                             "diameter=120mm;sheet=A4;outlines=0";
    // Two columns, the second a picture column, with two rows of two cells each.
    Bytes fresh;
    fresh.int32(1238).int16(2);
    fresh.shortString("Day").geometry(-0.8f, 0.0f, 0.4f, 0.1f, 0.0f).byte(0);
    fresh.shortString("Moon").geometry(0.2f, 0.3f, 0.25f, 0.15f, 1.25f).byte(1);
    fresh.int16(2).int16(2);
    fresh.countedText("Mon").countedText("new.png").countedText("Tue").countedText("");
    // The backdrop path, then the column count and the page-setup text.
    fresh.shortString("/home/ada/sky.png").int16(2).countedText(setup);
    // A font and size for each of the two columns, the second column's empty.
    fresh.shortString("DejaVu Sans").float32(11.0f).shortString("").float32(0.0f);
    QTest::newRow("fresh") << fresh.data;
}

void TestVolvelleFile::frontOnlyFilesSaveByteForByte()
{
    QFETCH(QByteArray, file);
    const auto opened = read(file, newContents());
    QVERIFY(opened);
    for (const Box &box : opened->boxes)
        QVERIFY(box.face == Face::Front);
    // Compared as hex so that a difference is easy to read.
    QCOMPARE(write(*opened).toHex(), file.toHex());
}

namespace {

// Four windows, the second and fourth on the back.
DocumentContents doubleSided(const QString &printerInfo)
{
    // Adds a fourth column headed "Back" with "b" in every row and a fourth box; boxes 1 and 3 go
    // on the back, which writes the faces as fbfb.
    DocumentContents c = variedContents();
    c.headings << QStringLiteral("Back");
    for (QStringList &row : c.rows)
        row << QStringLiteral("b");
    c.boxes.push_back(box(0.3f, 0.2f, 0.3f, 0.1f, 0.4f, QStringLiteral("DejaVu Sans"), 8.0f, false));
    c.boxes[1].face = Face::Back;
    c.boxes[3].face = Face::Back;
    c.printerInfo = printerInfo;
    return c;
}

} // namespace

void TestVolvelleFile::doubleSidedFilesKeepEveryFace_data()
{
    QTest::addColumn<QString>("printerInfo");
    QTest::newRow("no page setup") << QString();
    QTest::newRow("page layout and making")
        << QStringLiteral("orbiscribe-page;size=A3;orientation=landscape;margins=10,20,30,40;diameter=9cm;"
                          "sheet=A4;outlines=1;grip=notches");
    // An unknown key must keep its place among the others, with the faces key still added.
    QTest::newRow("a later version's key") << QStringLiteral("orbiscribe-page;diameter=120mm;later=7");
}

void TestVolvelleFile::doubleSidedFilesKeepEveryFace()
{
    QFETCH(QString, printerInfo);
    const DocumentContents original = doubleSided(printerInfo);
    const QByteArray bytes = write(original);
    QVERIFY(bytes.contains(QByteArrayLiteral("faces=fbfb")));

    // Read over a document whose boxes are all on the back: the file decides.
    DocumentContents other = newContents();
    // Read over a document whose only box is on the back: the faces must come from the file, not
    // from it.
    other.boxes[0].face = Face::Back;
    const auto back = read(bytes, other);
    QVERIFY(back);
    compareContents(*back, original); // faces on the boxes, none in the page setup held
    QCOMPARE(write(*back), bytes);

    // Every window back on the front: the file is what it would have been
    // had none ever left it.
    DocumentContents front = *back;
    // With every box moved to the front, the faces key is no longer written.
    for (Box &b : front.boxes)
        b.face = Face::Front;
    const QByteArray frontBytes = write(front);
    QVERIFY(!frontBytes.contains(QByteArrayLiteral("faces=")));
    DocumentContents neverMoved = original;
    for (Box &b : neverMoved.boxes)
        b.face = Face::Front;
    // The bytes equal those of the same contents where every box was always on the front.
    QCOMPARE(frontBytes.toHex(), write(neverMoved).toHex());
}

// A double-sided file is a plain version-1238 file: laid out field by field
// here, its page setup read as a reader that knows nothing of faces reads it
// gives the same page layout and making settings, every window on the front.
void TestVolvelleFile::readersThatIgnoreFacesSeeTheSamePageSetup()
{
    const QString setup = QStringLiteral("orbiscribe-page;size=Letter;orientation=portrait;margins=36,36,36,36;"
                                         "diameter=4.5in;sheet=Letter;outlines=0;cuts=laser");
    DocumentContents c;
    c.headings = {QStringLiteral("Front"), QStringLiteral("Back")};
    c.rows = {{QStringLiteral("1"), QStringLiteral("one")}};
    c.boxes = {box(-0.8f, 0.0f, 0.4f, 0.1f, 0.0f, QString(), 0.0f, false),
               box(0.2f, 0.1f, 0.3f, 0.1f, 0.5f, QStringLiteral("DejaVu Serif"), 10.0f, false)};
    c.boxes[1].face = Face::Back;
    c.printerInfo = setup;

    // The faces key follows every other key in the stored page-setup text.
    const QByteArray stored = (setup + QStringLiteral(";faces=fb")).toUtf8();
    Bytes expected;
    expected.int32(1238).int16(2);
    expected.shortString("Front").geometry(-0.8f, 0.0f, 0.4f, 0.1f, 0.0f).byte(0);
    expected.shortString("Back").geometry(0.2f, 0.1f, 0.3f, 0.1f, 0.5f).byte(0);
    expected.int16(1).int16(2).countedText("1").countedText("one");
    expected.shortString("").int16(2).countedText(stored);
    // The first box has an empty font and size 0, the second "DejaVu Serif" at 10.
    expected.shortString("").float32(0.0f).shortString("DejaVu Serif").float32(10.0f);
    QCOMPARE(write(c).toHex(), expected.data.toHex());

    // Parsing the stored text, faces key included, must give the same making settings, layout and
    // scale as parsing the text without it.
    const PageSetup seen{QString::fromUtf8(stored)};
    const PageSetup meant{setup};
    QCOMPARE(seen.making(), meant.making());
    QVERIFY(seen.pageLayout() && meant.pageLayout());
    QCOMPARE(PageLayoutToText(*seen.pageLayout()), PageLayoutToText(*meant.pageLayout()));
    QCOMPARE(seen.millimetresPerDiscUnit(), meant.millimetresPerDiscUnit());

    // An older program that added a column keeps the key it does not know;
    // it no longer matches, so every window reads as on the front.
    Bytes widened;
    // Three columns, but the stored faces key has only two letters, so it does not match.
    widened.int32(1238).int16(3);
    for (const char *heading : {"Front", "Back", "Added"})
        widened.shortString(heading).geometry(0.2f, 0.1f, 0.3f, 0.1f, 0.5f).byte(0);
    widened.int16(1).int16(3).countedText("1").countedText("one").countedText("");
    widened.shortString("").int16(3).countedText(stored);
    for (int column = 0; column < 3; ++column)
        widened.shortString("").float32(0.0f);
    const auto reread = read(widened.data, newContents());
    QVERIFY(reread);
    QCOMPARE(reread->boxes.size(), size_t(3));
    for (const Box &b : reread->boxes)
        QVERIFY(b.face == Face::Front);
    // The faces key is taken out of the page-setup text on reading even when it does not match,
    // leaving the setup text alone.
    QCOMPARE(reread->printerInfo, setup);
}

QTEST_GUILESS_MAIN(TestVolvelleFile)
#include "test_volvellefile.moc"
