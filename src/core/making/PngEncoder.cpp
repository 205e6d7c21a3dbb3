#include "core/making/PngEncoder.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtEndian>
#include <zlib.h>

namespace {

constexpr int kFastestLevel = 1;

quint32 checksum(const QByteArray &bytes)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

void appendUint32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// Length, type and data, then the CRC of type and data.
void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    appendUint32(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    appendUint32(out, checksum(typed));
}

// Rows from..to of a picture as raw deflate data (no zlib header or
// checksum), each row unfiltered; ended for good when `last`, else flushed to
// a byte boundary so that the next part's data can follow.
struct DeflatedRows
{
    QByteArray bytes;
    uLong adler = adler32(0L, Z_NULL, 0);
    qsizetype length = 0; // of the rows before compression
    bool ok = false;
};

DeflatedRows deflateRows(const QImage &rgb, int from, int to, bool last)
{
    DeflatedRows result;
    z_stream stream{};
    // Runs only: the long runs of white paper compress as well as with full
    // matching, many times faster.
    if (deflateInit2(&stream, kFastestLevel, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        return result;
    const int width = rgb.width();
    QByteArray row(1 + qsizetype(width) * 3, Qt::Uninitialized);
    char chunk[1 << 16];
    bool ok = true;
    for (int y = from; y <= to && ok; ++y) {
        const bool end = y == to;
        if (!end) {
            char *at = row.data();
            *at++ = 0; // filter: none
            const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                *at++ = char(qRed(line[x]));
                *at++ = char(qGreen(line[x]));
                *at++ = char(qBlue(line[x]));
            }
            const auto *bytes = reinterpret_cast<Bytef *>(row.data());
            result.adler = adler32(result.adler, bytes, uInt(row.size()));
            result.length += row.size();
            stream.next_in = const_cast<Bytef *>(bytes);
            stream.avail_in = uInt(row.size());
        }
        const int flush = end ? (last ? Z_FINISH : Z_FULL_FLUSH) : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk);
            stream.avail_out = sizeof chunk;
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            result.bytes.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    result.ok = ok;
    return result;
}

} // namespace

QByteArray EncodePng(const QImage &picture)
{
    if (picture.isNull())
        return QByteArray();
    const QImage rgb = picture.format() == QImage::Format_RGB32 ? picture
                                                                 : picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();

    // The two halves are compressed side by side and joined into one stream.
    const int middle = height / 2;
    DeflatedRows top;
    DeflatedRows bottom;
    QSemaphore done;
    QThreadPool *pool = QThreadPool::globalInstance();
    const bool apart = middle > 0 && pool && pool->tryStart([&] {
        top = deflateRows(rgb, 0, middle, false);
        done.release();
    });
    if (!apart)
        top = deflateRows(rgb, 0, middle, false);
    bottom = deflateRows(rgb, middle, height, true);
    if (apart)
        done.acquire();
    if (!top.ok || !bottom.ok)
        return QByteArray();

    QByteArray stream("\x78\x01", 2); // deflate, 32 KiB window, fastest
    stream += top.bytes;
    stream += bottom.bytes;
    appendUint32(stream, quint32(adler32_combine(top.adler, bottom.adler, z_off_t(bottom.length))));

    QByteArray header;
    appendUint32(header, quint32(width));
    appendUint32(header, quint32(height));
    header.append(char(8)); // bits per sample
    header.append(char(2)); // colour type: RGB
    header.append(char(0)); // deflate
    header.append(char(0)); // standard filters
    header.append(char(0)); // not interlaced

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // The picture's resolution, so that it prints at its true size.
    if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendUint32(resolution, quint32(rgb.dotsPerMeterX()));
        appendUint32(resolution, quint32(rgb.dotsPerMeterY()));
        resolution.append(char(1)); // per metre
        appendChunk(png, "pHYs", resolution);
    }
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", QByteArray());
    return png;
}
