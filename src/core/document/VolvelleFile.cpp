#include "core/document/VolvelleFile.h"

#include "core/document/PageSetup.h"
#include "core/files/SafeFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <new>

namespace VolvelleFile {
namespace {

// ---- writing ---------------------------------------------------------------

class ByteWriter
{
public:
    void int32(qint32 value) { appendBigEndian(quint32(value)); }
    void int16(int value) { appendBigEndian(quint16(value)); }
    void byte(quint8 value) { bytes_.append(char(value)); }
    void float32(float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, sizeof bits);
        appendBigEndian(bits);
    }
    // Lengths were checked against their fields before any writing began.
    void shortString(const QByteArray &text)
    {
        byte(quint8(text.size()));
        bytes_.append(text);
    }
    void countedText(const QByteArray &text)
    {
        int16(int(text.size()));
        bytes_.append(text);
    }
    const QByteArray &bytes() const { return bytes_; }

private:
    template <typename T> void appendBigEndian(T value)
    {
        char buffer[sizeof(T)];
        qToBigEndian(value, buffer);
        bytes_.append(buffer, sizeof(T));
    }

    QByteArray bytes_;
};

QString tooLong(const QString &what, qsizetype size, int most)
{
    return QStringLiteral("%1 is too long to be saved (%2 bytes; at most %3).").arg(what).arg(size).arg(most);
}

QString tooMany(const QString &what, qsizetype count)
{
    return QStringLiteral("The table has too many %1 to be saved (%2; at most %3).")
        .arg(what)
        .arg(count)
        .arg(maxTableCount);
}

// Every text of the file but the cells, UTF-8 encoded, in the order the file
// holds it, with each length checked. The cells are checked as they are
// encoded; nothing is written before the whole file is encoded, so a refusal
// writes nothing.
struct EncodedTexts
{
    std::vector<QByteArray> headings;
    QByteArray backdropPath;
    QByteArray printerInfo;
    std::vector<QByteArray> fonts;
};

std::optional<EncodedTexts> encodeTexts(const DocumentContents &contents, QString *whatDoesNotFit)
{
    const auto refuse = [whatDoesNotFit](const QString &why) {
        if (whatDoesNotFit)
            *whatDoesNotFit = why;
        return std::nullopt;
    };
    const qsizetype columns = contents.headings.size();
    if (columns > maxTableCount)
        return refuse(tooMany(QStringLiteral("columns"), columns));
    if (qsizetype(contents.rows.size()) > maxTableCount)
        return refuse(tooMany(QStringLiteral("rows"), qsizetype(contents.rows.size())));

    EncodedTexts texts;
    for (qsizetype c = 0; c < columns; ++c) {
        QByteArray heading = contents.headings.at(c).toUtf8();
        if (heading.size() > maxShortStringBytes)
            return refuse(tooLong(QStringLiteral("The heading of column %1").arg(c + 1), heading.size(),
                                  maxShortStringBytes));
        texts.headings.push_back(std::move(heading));

        const QString font = size_t(c) < contents.boxes.size() ? contents.boxes[size_t(c)].boxtextfont : QString();
        QByteArray fontBytes = font.toUtf8();
        if (fontBytes.size() > maxShortStringBytes)
            return refuse(tooLong(QStringLiteral("The font name of column %1").arg(c + 1), fontBytes.size(),
                                  maxShortStringBytes));
        texts.fonts.push_back(std::move(fontBytes));
    }

    texts.backdropPath = contents.backdropPath.toUtf8();
    if (texts.backdropPath.size() > maxShortStringBytes)
        return refuse(tooLong(QStringLiteral("The backdrop picture's path"), texts.backdropPath.size(),
                              maxShortStringBytes));
    // The windows' faces travel in the page-setup text, where readers that
    // know nothing of them keep every window on the front.
    std::vector<Face> faces;
    for (const Box &box : contents.boxes)
        faces.push_back(box.face);
    texts.printerInfo = PageSetup(contents.printerInfo).withFaces(faces).text().toUtf8();
    if (texts.printerInfo.size() > maxCountedTextBytes)
        return refuse(tooLong(QStringLiteral("The page setup"), texts.printerInfo.size(), maxCountedTextBytes));
    return texts;
}

std::optional<QByteArray> encode(const DocumentContents &contents, QString *whatDoesNotFit)
{
    const std::optional<EncodedTexts> texts = encodeTexts(contents, whatDoesNotFit);
    if (!texts)
        return std::nullopt;

    const int columns = int(contents.headings.size());
    const int rows = int(contents.rows.size());
    const auto boxOf = [&contents](int column) {
        return size_t(column) < contents.boxes.size() ? contents.boxes[size_t(column)] : Box();
    };

    ByteWriter out;
    out.int32(currentVersion);
    out.int16(columns);
    for (int c = 0; c < columns; ++c) {
        const Box box = boxOf(c);
        out.shortString(texts->headings[size_t(c)]);
        out.float32(box.boxx);
        out.float32(box.boxy);
        out.float32(box.boxdx);
        out.float32(box.boxdy);
        out.float32(box.boxorientation);
        out.byte(box.boxpictureflag ? 1 : 0);
    }
    out.int16(rows);
    out.int16(columns);
    for (int r = 0; r < rows; ++r) {
        const QStringList &row = contents.rows[size_t(r)];
        for (int c = 0; c < columns; ++c) {
            const QByteArray cell = c < row.size() ? row.at(c).toUtf8() : QByteArray();
            if (cell.size() > maxCountedTextBytes) {
                if (whatDoesNotFit)
                    *whatDoesNotFit = tooLong(QStringLiteral("The text in row %1 of column %2").arg(r + 1).arg(c + 1),
                                              cell.size(), maxCountedTextBytes);
                return std::nullopt;
            }
            out.countedText(cell);
        }
    }
    out.shortString(texts->backdropPath);
    out.int16(columns);
    out.countedText(texts->printerInfo);
    for (int c = 0; c < columns; ++c) {
        out.shortString(texts->fonts[size_t(c)]);
        out.float32(boxOf(c).boxtextsize);
    }
    return out.bytes();
}

// ---- reading ---------------------------------------------------------------

QString decodeText(QByteArrayView bytes)
{
    // A leading byte-order mark is part of the text, not a signature.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), bytes.size());
}

// Reads fields from a random-access device; every read checks what remains,
// so a truncated or hostile file can only make a read fail, and nothing is
// sized from a count before the bytes it needs are known to be there.
class ByteReader
{
public:
    explicit ByteReader(QIODevice &in)
        : in_(in)
        , size_(in.size())
        , consumed_(in.pos())
    {
    }

    qint64 remaining() const { return std::max<qint64>(0, size_ - consumed_); }

    bool int32(qint32 &value) { return readBigEndian(value); }
    bool int16(qint16 &value) { return readBigEndian(value); }
    bool byte(quint8 &value) { return readBigEndian(value); }
    bool float32(float &value)
    {
        quint32 bits;
        if (!readBigEndian(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        // Our writer never stores these; they can only come from damage.
        return std::isfinite(value);
    }
    bool shortString(QString &text)
    {
        quint8 length;
        return byte(length) && textOf(length, text);
    }
    bool countedText(QString &text)
    {
        qint16 length;
        return int16(length) && length >= 0 && textOf(length, text);
    }

private:
    template <typename T> bool readBigEndian(T &value)
    {
        char buffer[sizeof(T)];
        if (!read(buffer, qint64(sizeof(T))))
            return false;
        value = qFromBigEndian<T>(buffer);
        return true;
    }
    bool textOf(qint64 length, QString &text)
    {
        if (length == 0) {
            text.clear();
            return true;
        }
        if (remaining() < length)
            return false;
        char buffer[maxCountedTextBytes];
        if (!read(buffer, length))
            return false;
        text = decodeText(QByteArrayView(buffer, length));
        return true;
    }

    // Reads through a buffer of its own: a table declares up to a billion
    // cells, and a device read for each would take most of a minute.
    bool read(char *to, qint64 count)
    {
        while (count > 0) {
            if (at_ == filled_) {
                const qint64 got = in_.read(buffer_, qint64(sizeof buffer_));
                if (got <= 0)
                    return false;
                at_ = 0;
                filled_ = got;
            }
            const qint64 take = std::min(count, filled_ - at_);
            std::memcpy(to, buffer_ + at_, size_t(take));
            at_ += take;
            to += take;
            count -= take;
            consumed_ += take;
        }
        return true;
    }

    QIODevice &in_;
    qint64 size_;
    qint64 consumed_;
    char buffer_[64 * 1024];
    qint64 at_ = 0;
    qint64 filled_ = 0;
};

// Smallest number of bytes each repeated record can take, to test counts
// against the bytes that remain before anything is sized from them.
constexpr qint64 floatsPerBox = 5;
constexpr qint64 smallestCountedText = 2;
constexpr qint64 smallestFormatRecord = 1 + 4;

qint64 smallestColumnRecord(int version)
{
    qint64 bytes = floatsPerBox * 4;
    if (version >= 3)
        bytes += 1; // picture flag
    if (version >= 4)
        bytes += 1; // heading's length
    return bytes;
}

bool readBoxGeometry(ByteReader &in, Box &box)
{
    return in.float32(box.boxx) && in.float32(box.boxy) && in.float32(box.boxdx) && in.float32(box.boxdy)
           && in.float32(box.boxorientation);
}

std::optional<DocumentContents> decode(QIODevice &device, const DocumentContents &current)
{
    ByteReader in(device);
    qint32 tag;
    if (!in.int32(tag) || tag < oldestVersion || tag > currentVersion)
        return std::nullopt;
    const int v = int(tag - 1234);

    qint16 columns;
    if (!in.int16(columns) || columns < 0 || columns * smallestColumnRecord(v) > in.remaining())
        return std::nullopt;

    DocumentContents result = current;
    while (result.headings.size() < columns)
        result.headings.append(QString());
    while (result.headings.size() > columns)
        result.headings.removeLast();
    result.boxes.resize(size_t(columns));

    for (int c = 0; c < columns; ++c) {
        Box &box = result.boxes[size_t(c)];
        if (v >= 4 && !in.shortString(result.headings[c]))
            return std::nullopt;
        if (!readBoxGeometry(in, box))
            return std::nullopt;
        if (v >= 3) {
            quint8 flag;
            if (!in.byte(flag))
                return std::nullopt;
            box.boxpictureflag = flag > 0;
        }
    }

    qint16 rows, repeatedColumns;
    if (!in.int16(rows) || !in.int16(repeatedColumns) || rows < 0
        || qint64(rows) * columns * smallestCountedText > in.remaining())
        return std::nullopt;
    result.rows.assign(size_t(rows), QStringList());
    for (QStringList &row : result.rows) {
        // A row keeps its cells up to its last text; empty ones cost nothing.
        for (int c = 0; c < columns; ++c) {
            QString cell;
            if (!in.countedText(cell))
                return std::nullopt;
            if (cell.isEmpty())
                continue;
            row.resize(c);
            row.append(cell);
        }
    }

    qint16 repeatedAgain;
    if (!in.shortString(result.backdropPath) || !in.int16(repeatedAgain) || !in.countedText(result.printerInfo))
        return std::nullopt;

    if (v >= 2) {
        if (columns * smallestFormatRecord > in.remaining())
            return std::nullopt;
        for (Box &box : result.boxes)
            if (!in.shortString(box.boxtextfont) || !in.float32(box.boxtextsize))
                return std::nullopt;
    }
    // The faces are kept on the boxes; the page setup held in memory has none.
    const PageSetup setup(result.printerInfo);
    const std::vector<Face> faces = setup.faces(columns);
    for (size_t c = 0; c < result.boxes.size() && c < faces.size(); ++c)
        result.boxes[c].face = faces[c];
    result.printerInfo = setup.withoutFaces().text();
    return result;
}

// ---- backdrop --------------------------------------------------------------

// The name after the last ':' or '/', so that colon-separated paths of older
// files and ordinary paths both give their file's name.
QString lastPathComponent(const QString &path)
{
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char(':')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(separator + 1);
}

QImage openPicture(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return QImage();
    QImage picture;
    picture.load(&file, nullptr);
    return picture;
}

} // namespace

bool writeTo(const DocumentContents &contents, QIODevice &out, QString *whatDoesNotFit)
{
    const std::optional<QByteArray> bytes = encode(contents, whatDoesNotFit);
    if (!bytes)
        return false;
    if (whatDoesNotFit)
        whatDoesNotFit->clear();
    return out.write(*bytes) == bytes->size();
}

std::optional<DocumentContents> readFrom(QIODevice &in, const DocumentContents &current)
{
    if (!in.isSequential())
        return decode(in, current);
    // A stream's length is unknown, so its bytes are gathered first.
    QByteArray bytes = in.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, current);
}

QImage loadBackdrop(const QString &storedPath, const QString &documentFilePath)
{
    if (storedPath.isEmpty())
        return QImage();

    // A stored path whose folder is gone was probably moved along with the
    // document; a path whose folder remains names a picture that was removed.
    QString reference;
    const QFileInfo stored(storedPath);
    if (stored.isAbsolute() && QFileInfo(stored.absolutePath()).isDir()) {
        reference = stored.absoluteFilePath();
    } else if (!documentFilePath.isEmpty()) {
        const QString name = lastPathComponent(storedPath);
        if (!name.isEmpty())
            reference = QFileInfo(documentFilePath).absoluteDir().absoluteFilePath(name);
    }
    if (reference.isEmpty())
        return QImage();

    const QImage picture = openPicture(reference);
    if (!picture.isNull())
        return picture;
    const QString bareName = QFileInfo(reference).fileName();
    if (bareName.isEmpty())
        return QImage();
    return openPicture(QDir::current().absoluteFilePath(bareName));
}

SaveResult save(const DocumentContents &contents, const QString &path)
{
    QString whatDoesNotFit;
    const std::optional<QByteArray> bytes = encode(contents, &whatDoesNotFit);
    if (!bytes)
        return {SaveStatus::TooLong, whatDoesNotFit};

    QString whyNot;
    const bool written = WriteFileChecked(
        path, [&bytes](QIODevice &out) { return out.write(*bytes) == bytes->size(); }, &whyNot);
    if (!written)
        return {SaveStatus::WriteFailed, OutputFileMessage(path, whyNot)};
    return {SaveStatus::Saved, QString()};
}

OpenResult open(const QString &path, const DocumentContents &current)
{
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    QFile file;
    if (!OpenRegularFile(file, path))
        return {OpenStatus::CannotRead, QStringLiteral("Could not read the file ") + absolutePath, current, QImage()};
    try {
        std::optional<DocumentContents> read = readFrom(file, current);
        file.close();
        if (!read)
            return {OpenStatus::Invalid, QStringLiteral("Invalid saved Volvelle file"), current, QImage()};
        QImage backimage = loadBackdrop(read->backdropPath, absolutePath);
        return {OpenStatus::Opened, QString(), std::move(*read), std::move(backimage)};
    } catch (const std::bad_alloc &) {
        // What was read so far is freed as the exception leaves; the caller's
        // document was never touched.
        return {OpenStatus::NoMemory, QStringLiteral("There is not enough memory to open the file ") + absolutePath,
                current, QImage()};
    }
}

bool openInto(VolvelleDocument &document, const QString &path, QString *message)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const OpenResult opened = open(absolute, document.contents());
    if (opened.status != OpenStatus::Opened) {
        // With no window to tell which document it was, the message names it.
        if (message)
            *message = opened.status == OpenStatus::Invalid ? opened.message + QLatin1Char(' ') + absolute
                                                            : opened.message;
        return false;
    }
    document.setTheFile(absolute);
    document.replaceContents(opened.contents, opened.backimage);
    return true;
}

} // namespace VolvelleFile
