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

constexpr QLatin1String kLayoutTag("orbiscribe-page");

QString pointsText(double value)
{
    return QString::number(value, 'g', 10);
}

bool readPoints(const QString &text, double &value)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(parsed) || parsed < 0)
        return false;
    value = parsed;
    return true;
}

bool readPageSize(const QString &text, QPageSize &size)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = QPageSize::PageSizeId(id);
        if (pageId != QPageSize::Custom && QPageSize::key(pageId).compare(text, Qt::CaseInsensitive) == 0) {
            size = QPageSize(pageId);
            return true;
        }
    }
    const QStringList sides = text.split(QLatin1Char('x'));
    double width = 0;
    double height = 0;
    if (sides.size() != 2 || !readPoints(sides[0], width) || !readPoints(sides[1], height)
        || width <= 0 || height <= 0)
        return false;
    size = QPageSize(QSizeF(width, height), QPageSize::Point);
    return size.isValid();
}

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
    if (!backimage.isNull() && backimage.width() > 0)
        return float(pixels) / float(backimage.width());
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
    return WriteFileChecked(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); }, whyNot);
}

int PrintPictureSize(double printableWidthPoints, int qualityIndex)
{
    if (!std::isfinite(printableWidthPoints) || printableWidthPoints <= 0)
        return 0;
    const int pixelsPerPoint = std::clamp(qualityIndex, 0, 3) + 1;
    return int(std::min(printableWidthPoints * pixelsPerPoint, double(kMaxPrintPicture)));
}

float PrintTextScale(int pictureSize, double printableWidthPoints)
{
    if (printableWidthPoints <= 0)
        return 1.0f;
    return float(pictureSize / printableWidthPoints);
}

QString PageLayoutToText(const QPageLayout &layout)
{
    if (!layout.isValid())
        return QString(); // read back as "keep the printer's defaults"
    const QPageSize size = layout.pageSize();
    QString sizeText;
    if (size.id() != QPageSize::Custom) {
        sizeText = QPageSize::key(size.id());
    } else {
        const QSizeF points = size.size(QPageSize::Point);
        sizeText = pointsText(points.width()) + QLatin1Char('x') + pointsText(points.height());
    }
    const QMarginsF m = layout.margins(QPageLayout::Point);
    return QString(kLayoutTag) + QStringLiteral(";size=") + sizeText + QStringLiteral(";orientation=")
           + (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                              : QStringLiteral("portrait"))
           + QStringLiteral(";margins=") + pointsText(m.left()) + QLatin1Char(',') + pointsText(m.top())
           + QLatin1Char(',') + pointsText(m.right()) + QLatin1Char(',') + pointsText(m.bottom());
}

bool PageLayoutFromText(const QString &text, QPageLayout &layout)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.isEmpty() || fields.first() != kLayoutTag)
        return false;

    QPageSize size;
    bool haveSize = false;
    bool haveOrientation = false;
    bool haveMargins = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const qsizetype equals = fields[i].indexOf(QLatin1Char('='));
        if (equals < 0)
            return false;
        const QString key = fields[i].left(equals);
        const QString value = fields[i].mid(equals + 1);
        if (key == QLatin1String("size")) {
            haveSize = readPageSize(value, size);
            if (!haveSize)
                return false;
        } else if (key == QLatin1String("orientation")) {
            if (value == QLatin1String("portrait"))
                orientation = QPageLayout::Portrait;
            else if (value == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
            else
                return false;
            haveOrientation = true;
        } else if (key == QLatin1String("margins")) {
            const QStringList sides = value.split(QLatin1Char(','));
            double left = 0, top = 0, right = 0, bottom = 0;
            if (sides.size() != 4 || !readPoints(sides[0], left) || !readPoints(sides[1], top)
                || !readPoints(sides[2], right) || !readPoints(sides[3], bottom))
                return false;
            margins = QMarginsF(left, top, right, bottom);
            haveMargins = true;
        }
        // Keys of a later version are skipped so that its settings still load.
    }
    if (!haveSize || !haveOrientation || !haveMargins)
        return false;

    QPageLayout result(size, orientation, QMarginsF(), QPageLayout::Point);
    const QRectF page = result.fullRect(QPageLayout::Point);
    if (margins.left() + margins.right() >= page.width() || margins.top() + margins.bottom() >= page.height())
        return false;
    result.setMargins(margins);
    layout = result;
    return true;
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
    if (path.isEmpty() || pictSuffixes.contains(info.suffix(), Qt::CaseInsensitive))
        return fail();

    // Only regular files: a FIFO or device named here would block for good.
    QFile file;
    if (!OpenRegularFile(file, path))
        return fail();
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
