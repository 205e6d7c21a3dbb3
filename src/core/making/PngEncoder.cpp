#include "core/making/PngEncoder.h"

#include <QtEndian>
#include <array>

namespace {

constexpr int kFastestLevel = 1;
// qCompress puts the uncompressed length before zlib's own stream.
constexpr int kQCompressHeader = 4;

const std::array<quint32, 256> &crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

quint32 crc32(const QByteArray &bytes)
{
    const auto &table = crcTable();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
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
    appendUint32(out, crc32(typed));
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
    const qsizetype rowBytes = 1 + qsizetype(width) * 3;
    QByteArray rows(rowBytes * height, Qt::Uninitialized);
    char *at = rows.data();
    for (int y = 0; y < height; ++y) {
        *at++ = 0; // filter: none
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            *at++ = char(qRed(line[x]));
            *at++ = char(qGreen(line[x]));
            *at++ = char(qBlue(line[x]));
        }
    }
    const QByteArray compressed = qCompress(rows, kFastestLevel);
    if (compressed.size() <= kQCompressHeader)
        return QByteArray();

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
    appendChunk(png, "IDAT", compressed.mid(kQCompressHeader));
    appendChunk(png, "IEND", QByteArray());
    return png;
}
