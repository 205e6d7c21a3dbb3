#pragma once

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstring>

// Builds a document file's bytes field by field, big-endian like the file,
// by hand and apart from the program's own writer, so a test can say what a
// saved file must hold byte for byte.
class Bytes
{
public:
    Bytes &int32(qint32 v) { return put(quint32(v)); }
    Bytes &int16(int v) { return put(quint16(v)); }
    Bytes &byte(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &float32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return put(bits);
    }
    Bytes &shortString(const QByteArray &text)
    {
        byte(int(text.size()));
        data.append(text);
        return *this;
    }
    Bytes &countedText(const QByteArray &text)
    {
        int16(int(text.size()));
        data.append(text);
        return *this;
    }
    Bytes &geometry(float x, float y, float dx, float dy, float angle)
    {
        return float32(x).float32(y).float32(dx).float32(dy).float32(angle);
    }

    QByteArray data;

private:
    template <typename T> Bytes &put(T v)
    {
        char buffer[sizeof(T)];
        qToBigEndian(v, buffer);
        data.append(buffer, sizeof(T));
        return *this;
    }
};

// What the program's writer makes of the contents, byte for byte.
inline QByteArray SavedBytesOf(const DocumentContents &contents)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    VolvelleFile::writeTo(contents, buffer, nullptr);
    return buffer.data();
}

inline QByteArray SavedBytesOf(const VolvelleDocument &document)
{
    return SavedBytesOf(document.contents());
}

inline QByteArray ContentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
