/*
 * Turns a picture-mode cell's name into a file path kept inside the document's folder, reads the
 * picture at that path, and makes the placeholder drawn when there is none. LocatePicture checks a
 * name twice: first the cleaned spelling, then the canonical paths after links are followed.
 * ResolvePictureName and ReadNamedPicture both go through it, so every read passes both checks.
 */
#include "core/render/NamedPictures.h"

#include "core/files/SafeFiles.h"
#include "core/render/CellPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

namespace {

// The trailing slash stops "/a/bc" from passing as inside "/a/b". The size test refuses the folder
// itself: "/a/b/" against the prefix "/a/b/" fails.
bool liesInside(const QString &path, const QString &folder)
{
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.size() > prefix.size() && path.startsWith(prefix);
}

} // namespace

PictureLocation LocatePicture(const QString &name, const QString &documentFile)
{
    // Backslashes become "/", so the checks below see one kind of separator.
    const QString native = QDir::fromNativeSeparators(name);
    if (documentFile.isEmpty())
        return {native, QString()};
    const QString outside = QStringLiteral("outside the document's folder");
    const QString folder = QFileInfo(documentFile).absolutePath();
    const QString named = QDir::isAbsolutePath(native) ? native : folder + QLatin1Char('/') + native;
    // By the name's own spelling first, so ".." is refused whether or not
    // the file it climbs to exists.
    if (!liesInside(QDir::cleanPath(named), QDir::cleanPath(folder)))
        return {QString(), outside};
    // canonicalFilePath is empty for a path that does not exist, so a missing file and a missing
    // folder both come out as "no such file".
    const QString real = QFileInfo(named).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || realFolder.isEmpty())
        return {QString(), QStringLiteral("no such file")};
    // Then where links lead.
    if (!liesInside(real, realFolder))
        return {QString(), outside};
    return {real, QString()};
}

QString ResolvePictureName(const QString &name, const QString &documentFile)
{
    return LocatePicture(name, documentFile).path;
}

QImage ReadNamedPicture(const QString &name, const QString &documentFile)
{
    QImage picture;
    const QString path = ResolvePictureName(name, documentFile);
    QFile file;
    if (OpenRegularFile(file, path) && picture.load(&file, nullptr) && !picture.isNull())
        return picture;
    return QImage();
}

QImage MakePlaceholderPicture()
{
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // A frame 31 pixels wide, as the pictures' own rectangle call draws it.
    painter.drawRect(0, 0, 30, 30);
    // Without usable fonts, only the frame is drawn.
    if (CanUseFonts()) {
        QFont font = QGuiApplication::font();
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QPoint(10, 24), QStringLiteral("?"));
    }
    return picture;
}
