/*
 * Plain functions called by the export, print and backdrop code. They parse and bound the export
 * size, choose text scales so text keeps its size against the disc or the paper, encode and write
 * JPEGs, and load a backdrop picture. The printing pair works together: PrintPictureSize gives the
 * picture's edge, and PrintTextScale turns that edge back into pixels per point.
 */
#include "core/render/OutputRules.h"

#include "core/files/SafeFiles.h"

#include <QFileInfo>
#include <QImageReader>
#include <QBuffer>
#include <QImageWriter>
#include <QPageSize>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kDefaultImageSize = 500;
constexpr int kExportReferenceDisc = 800;
constexpr int kMaxPrintPicture = 4096;
constexpr int kJpegQuality = 100;

} // namespace

int ParseImageSize(const QString &text)
{
    int at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    qint64 value = 0;
    for (; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at) {
        // Once value passes INT_MAX it stops growing, so later digits cannot overflow the 64-bit
        // value, and the clamp below saturates it. For example, "99999999999" stops at 9999999999
        // after ten digits and gives INT_MAX; with a leading "-" it gives -INT_MAX.
        if (value <= INT_MAX)
            value = value * 10 + (text[at].unicode() - '0');
    }
    // Whatever follows (a fraction, units, letters) is dropped: truncation.
    value = std::min<qint64>(value, INT_MAX);
    return int(negative ? -value : value);
}

bool IsValidImageSize(int pixels)
{
    return pixels >= SmallestImageSize && pixels <= LargestImageSize;
}

QString InitialImageSizeText(const QImage &backimage)
{
    if (backimage.isNull())
        return QString::number(kDefaultImageSize);
    return QString::number(std::min(backimage.width(), backimage.height()));
}

float ExportTextScale(int pixels, const QImage &backimage)
{
    // For example, a 1000-pixel export over a 500-pixel-wide backdrop scales text by 2.
    if (!backimage.isNull() && backimage.width() > 0)
        return float(pixels) / float(backimage.width());
    // Without a backdrop, 1600 pixels gives 2, and 600 pixels stays at 1.
    if (pixels > kExportReferenceDisc)
        return float(pixels) / float(kExportReferenceDisc);
    return 1.0f;
}

QByteArray EncodeJpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (picture.isNull() || !writer.write(picture))
        return QByteArray();
    return bytes;
}

bool WriteJpeg(const QImage &picture, const QString &path, QString *whyNot)
{
    const QByteArray bytes = EncodeJpeg(picture);
    if (bytes.isEmpty()) {
        if (whyNot)
            *whyNot = QStringLiteral("the picture could not be encoded as JPEG");
        return false;
    }
    // Encoding is finished before the file is touched, so a failed encoding returns early and
    // never reaches the path.
    return WriteFileChecked(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); }, whyNot);
}

int PrintPictureSize(double printableWidthPoints, int qualityIndex)
{
    if (!std::isfinite(printableWidthPoints) || printableWidthPoints <= 0)
        return 0;
    // Index 0 to 3 gives 1 to 4 pixels per point, and out-of-range indexes are clamped. For
    // example, 540 points at index 2 gives 1620 pixels, and at index 3 gives 2160.
    const int pixelsPerPoint = std::clamp(qualityIndex, 0, 3) + 1;
    return int(std::min(printableWidthPoints * pixelsPerPoint, double(kMaxPrintPicture)));
}

float PrintTextScale(int pictureSize, double printableWidthPoints)
{
    // For example, a 1620-pixel picture over 540 points gives 3, the pixels per point that make a
    // point size come out true on paper.
    if (printableWidthPoints <= 0)
        return 1.0f;
    return float(pictureSize / printableWidthPoints);
}

QImage LoadPicture(const QString &path, QString *message)
{
    const QFileInfo info(path);
    const auto fail = [&]() {
        if (message)
            *message = QStringLiteral("Could not open the picture file ") + info.absoluteFilePath();
        return QImage();
    };

    static const QStringList pictSuffixes = {QStringLiteral("pict"), QStringLiteral("pct"), QStringLiteral("pic"),
                                             QStringLiteral("mac")};
    // PICT suffixes fail before anything is opened, matched without regard to case.
    if (path.isEmpty() || pictSuffixes.contains(info.suffix(), Qt::CaseInsensitive))
        return fail();

    // Only regular files: a FIFO or device named here would block for good.
    QFile file;
    if (!OpenRegularFile(file, path))
        return fail();
    // The suffix is only a hint: decide-from-content goes by the file's bytes, and auto-transform
    // applies any orientation stored in the file.
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return fail();
    if (message)
        message->clear();
    return picture;
}
