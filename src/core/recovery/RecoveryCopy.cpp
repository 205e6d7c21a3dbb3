/*
 * Writes and reads one recovery copy as a header followed by the document in VolvelleFile's own
 * layout. The header is a fixed marker, the format version, the document path's byte length as a
 * big-endian 32-bit number, and the path in UTF-8. readFrom reuses readDocumentPath for the
 * header, so the device must start at the copy's first byte, and the contents are read from
 * wherever the header ends.
 */
#include "core/recovery/RecoveryCopy.h"

#include "core/document/VolvelleFile.h"

#include <QIODevice>
#include <QtEndian>

namespace {

const QByteArray kMagic = QByteArrayLiteral("Orbiscribe recovery copy\n");
constexpr quint32 kVersion = 1;
// Longer than any path a file system takes; a longer length is damage.
constexpr quint32 kLongestPathBytes = 64 * 1024;

bool writeUint32(QIODevice &out, quint32 value)
{
    // Big-endian, so a copy reads the same on any machine.
    const quint32 big = qToBigEndian(value);
    return out.write(reinterpret_cast<const char *>(&big), sizeof big) == qint64(sizeof big);
}

bool readUint32(QIODevice &in, quint32 &value)
{
    quint32 big = 0;
    if (in.read(reinterpret_cast<char *>(&big), sizeof big) != qint64(sizeof big))
        return false;
    value = qFromBigEndian(big);
    return true;
}

} // namespace

namespace RecoveryCopyFile {

bool writeTo(const RecoveryCopy &copy, QIODevice &out)
{
    const QByteArray path = copy.documentPath.toUtf8();
    // Checked before anything is written, so a path this long leaves the device untouched.
    if (quint32(path.size()) > kLongestPathBytes)
        return false;
    return out.write(kMagic) == kMagic.size() && writeUint32(out, kVersion) && writeUint32(out, quint32(path.size()))
           && out.write(path) == path.size() && VolvelleFile::writeTo(copy.contents, out, nullptr);
}

std::optional<QString> readDocumentPath(QIODevice &in)
{
    quint32 version = 0;
    quint32 length = 0;
    // Each check stops the read at the first failure. The length is limited before the path is
    // read, so a damaged length never asks the device for a huge read.
    if (in.read(kMagic.size()) != kMagic || !readUint32(in, version) || version != kVersion
        || !readUint32(in, length) || length > kLongestPathBytes)
        return std::nullopt;
    const QByteArray path = in.read(length);
    // A device that ends early returns fewer bytes than the header promised.
    if (quint32(path.size()) != length)
        return std::nullopt;
    return QString::fromUtf8(path);
}

std::optional<RecoveryCopy> readFrom(QIODevice &in)
{
    std::optional<QString> path = readDocumentPath(in);
    if (!path)
        return std::nullopt;
    std::optional<DocumentContents> contents = VolvelleFile::readFrom(in, DocumentContents());
    if (!contents)
        return std::nullopt;
    return RecoveryCopy{std::move(*path), std::move(*contents)};
}

} // namespace RecoveryCopyFile
