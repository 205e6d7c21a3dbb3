// Writes the .vol files of the starting corpus in fuzz/corpus/fuzz_volvellefile:
// the current version through the program's own writer (one of them without
// columns), older versions and a Latin-1 file built field by field. Run by
// hand when the format changes:
//   cmake --build build --target fuzz_corpus_writer
//   build/fuzz/fuzz_corpus_writer fuzz/corpus/fuzz_volvellefile
#include "core/document/VolvelleFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Returns true only if the file opened and every byte was written. A short write counts as
// failure.
bool store(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeCurrent(const QString &path, const DocumentContents &contents)
{
    QFile file(path);
    QString whatDoesNotFit;
    // whatDoesNotFit is filled by writeTo but not reported; a refused write just gives false.
    return file.open(QIODevice::WriteOnly) && VolvelleFile::writeTo(contents, file, &whatDoesNotFit);
}

// One empty column and one empty row with the new-box shape. It is also the current document that
// readsBack reads against.
DocumentContents newDocument()
{
    DocumentContents contents;
    contents.headings = {QStringLiteral("First")};
    contents.rows = {{QString()}};
    contents.boxes = {Box::newBox()};
    return contents;
}

// Seeds the corpus with non-ASCII headings and cells, three boxes in different formats (the last
// flagged for pictures), and filled backdrop and printer texts.
DocumentContents calendar()
{
    DocumentContents contents;
    contents.headings = {QStringLiteral("Month"), QStringLiteral("Zeichen ♈"), QStringLiteral("Bild")};
    const char *months[] = {"January", "Februar", "März", "April", "Mai", "Juni"};
    const char *signs[] = {"♒", "♓", "♈", "♉", "♊", "♋"};
    for (int m = 0; m < 6; ++m)
        contents.rows.push_back({QString::fromUtf8(months[m]), QString::fromUtf8(signs[m]),
                                 QStringLiteral("pics/%1.png").arg(m + 1)});
    for (int c = 0; c < 3; ++c) {
        Box box = Box::newBox();
        // For c = 0, 1, 2: boxx is -0.8, -0.5, -0.2, the turn is 0, 0.5, 1.0 and the text size is
        // 9.5, 10.5, 11.5.
        box.boxx = -0.8f + 0.3f * float(c);
        box.boxorientation = 0.5f * float(c);
        box.boxtextfont = c == 1 ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
        box.boxtextsize = 9.5f + float(c);
        box.boxpictureflag = c == 2;
        contents.boxes.push_back(box);
    }
    contents.backdropPath = QStringLiteral("/home/user/Bilder/Hintergrund.png");
    contents.printerInfo = QStringLiteral("paper=A4;orientation=portrait");
    return contents;
}

DocumentContents emptyCells()
{
    DocumentContents contents;
    contents.headings = {QString(), QString()};
    contents.rows = {{QString(), QString()}, {QStringLiteral("x"), QString()}, {QString(), QString()}};
    // An all-zero default Box sits next to a new one, beside empty headings and cells.
    contents.boxes = {Box(), Box::newBox()};
    contents.backdropPath = QStringLiteral("Macintosh HD:Pictures:wheel.gif");
    return contents;
}

// A valid file may hold rows and no columns at all.
DocumentContents noColumns()
{
    DocumentContents contents;
    contents.rows = {QStringList(), QStringList()};
    return contents;
}

// The shape every version shares, for one column and one row: geometry, the
// optional heading, picture flag and format record by version.
QByteArray oneColumnFile(int version, const QByteArray &heading, const QByteArray &cell)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Big-endian order with single-precision floats, so each float written takes four bytes.
    out.setByteOrder(QDataStream::BigEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // A one-byte length followed by the raw bytes.
    const auto shortString = [&out](const QByteArray &text) {
        out << quint8(text.size());
        out.writeRawData(text.constData(), int(text.size()));
    };
    // A signed 16-bit length followed by the raw bytes.
    const auto countedText = [&out](const QByteArray &text) {
        out << qint16(text.size());
        out.writeRawData(text.constData(), int(text.size()));
    };
    // The leading value is 1234 plus the version. The heading field is written only from version 4
    // on.
    out << qint32(1234 + version) << qint16(1);
    if (version >= 4)
        shortString(heading);
    // The first four values match Box::newBox()'s corner and extents.
    out << -0.8f << 0.0f << 0.4f << 0.1f << 0.25f;
    if (version >= 3)
        out << quint8(2);
    out << qint16(1) << qint16(1);
    countedText(cell);
    shortString(QByteArray());
    out << qint16(1);
    countedText(QByteArray());
    // Font name and size are written only from version 2 on.
    if (version >= 2) {
        shortString("DejaVu Sans");
        out << 14.0f;
    }
    return bytes;
}

// A starting file the reader refuses would only teach the fuzzer the error paths.
bool readsBack(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && VolvelleFile::readFrom(file, newDocument()).has_value();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = writeCurrent(folder.filePath(QStringLiteral("new-document.vol")), newDocument())
              && writeCurrent(folder.filePath(QStringLiteral("calendar.vol")), calendar())
              && writeCurrent(folder.filePath(QStringLiteral("empty-cells.vol")), emptyCells())
              && writeCurrent(folder.filePath(QStringLiteral("no-columns.vol")), noColumns());
    // Versions 1 to 3 are built by hand. They have no heading field, so an empty heading is
    // passed.
    for (int version = 1; version <= 3; ++version)
        ok = ok
             && store(folder.filePath(QStringLiteral("version%1.vol").arg(version)),
                      oneColumnFile(version, QByteArray(), "Sunday"));
    // A version 4 file whose heading and cell hold single non-UTF-8 bytes.
    ok = ok && store(folder.filePath(QStringLiteral("latin1.vol")), oneColumnFile(4, "Gr\xfc\xdf", "M\xe4rz"));
    if (!ok) {
        std::fprintf(stderr, "could not write every starting file into %s\n", argv[1]);
        return 1;
    }
    // Every .vol file in the folder is read back, including any left over from earlier runs, and
    // the first one refused stops the program.
    const QStringList written = folder.entryList({QStringLiteral("*.vol")}, QDir::Files);
    for (const QString &name : written) {
        if (!readsBack(folder.filePath(name))) {
            std::fprintf(stderr, "%s does not read back\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
