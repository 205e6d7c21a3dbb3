/*
 * Keeps the making choices in QSettings twice: under a group for each document and under a shared
 * "last" group. Recalling tries the document's own group and falls back to the last choices;
 * remembering writes both groups.
 */
#include "core/making/MakingMemory.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kLast = QStringLiteral("making/last");

// The group is "making/documents/" followed by the hex SHA-1 of the absolute path, so the same
// file reached by different relative paths shares one group.
QString groupOf(const QString &documentPath)
{
    // Paths hold the settings' group separator; their hash does not.
    const QByteArray path = QFileInfo(documentPath).absoluteFilePath().toUtf8();
    return QStringLiteral("making/documents/")
           + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex());
}

// A group counts as known only if it has "format". Each value is range-checked and left at the
// choice's default when out of range, and a folder is kept only while it is still a directory. The
// result is true for a known group even when every value was rejected.
bool read(QSettings &settings, const QString &group, MakingChoices &choices)
{
    settings.beginGroup(group);
    const bool known = settings.contains(QStringLiteral("format"));
    if (known) {
        const int format = settings.value(QStringLiteral("format")).toInt();
        const int layer = settings.value(QStringLiteral("layer")).toInt();
        const int pixels = settings.value(QStringLiteral("pixels")).toInt();
        if (format >= int(MadeFormat::Svg) && format <= int(MadeFormat::Png))
            choices.format = MadeFormat(format);
        if (layer >= int(MadeLayer::Front) && layer <= int(MadeLayer::TextBack))
            choices.layer = MadeLayer(layer);
        if (pixels >= SmallestPng && pixels <= LargestPng)
            choices.pngPixels = pixels;
        const QString folder = settings.value(QStringLiteral("folder")).toString();
        if (QFileInfo(folder).isDir())
            choices.folder = folder;
        choices.oneSided = settings.value(QStringLiteral("oneSided"), false).toBool();
    }
    settings.endGroup();
    return known;
}

// Enums are stored as integers, so reordering MadeFormat or MadeLayer would change what stored
// values mean.
void write(QSettings &settings, const QString &group, const MakingChoices &choices)
{
    settings.beginGroup(group);
    settings.setValue(QStringLiteral("format"), int(choices.format));
    settings.setValue(QStringLiteral("layer"), int(choices.layer));
    settings.setValue(QStringLiteral("pixels"), choices.pngPixels);
    settings.setValue(QStringLiteral("folder"), choices.folder);
    settings.setValue(QStringLiteral("oneSided"), choices.oneSided);
    settings.endGroup();
}

} // namespace

MakingChoices RecallMakingChoices(const QString &documentPath)
{
    QSettings settings;
    MakingChoices choices;
    // An unsaved document, or one never made, takes the last choices; when neither group is known
    // the defaults stand.
    if (!documentPath.isEmpty() && read(settings, groupOf(documentPath), choices))
        return choices;
    read(settings, kLast, choices);
    return choices;
}

void RememberMakingChoices(const QString &documentPath, const MakingChoices &choices)
{
    QSettings settings;
    // A document without a path updates only the last choices.
    if (!documentPath.isEmpty())
        write(settings, groupOf(documentPath), choices);
    write(settings, kLast, choices);
}
