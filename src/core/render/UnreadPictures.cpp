/*
 * Checks each distinct name in the picture-mode columns the way drawing would find it:
 * LocatePicture for the folder rule, OpenRegularFile for the file, and QImageReader for the
 * format. problemWith returns the first reason it meets. FindUnreadPictures visits columns, then
 * rows, skipping empty names and names already seen, and DescribeUnreadPictures formats the
 * result.
 */
#include "core/render/UnreadPictures.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/render/NamedPictures.h"

#include <QFile>
#include <QImageReader>
#include <QSet>

namespace {

// Why the picture at `name` cannot be drawn; empty when it can.
QString problemWith(const QString &name, const QString &documentFile)
{
    const PictureLocation location = LocatePicture(name, documentFile);
    if (location.path.isEmpty())
        return location.problem.isEmpty() ? QStringLiteral("no such file") : location.problem;
    QFile file;
    if (!OpenRegularFile(file, location.path))
        return QFile::exists(location.path) ? QStringLiteral("not a regular file that can be read")
                                            : QStringLiteral("no such file");
    QImageReader reader(&file);
    if (!reader.canRead())
        return QStringLiteral("not a picture that can be read");
    // Only when the header gives no size is the picture decoded to be sure.
    if (!reader.size().isValid() && reader.read().isNull())
        return QStringLiteral("not a picture that can be read");
    return QString();
}

} // namespace

std::vector<UnreadPicture> FindUnreadPictures(const VolvelleDocument &document)
{
    std::vector<UnreadPicture> unread;
    QSet<QString> looked;
    for (int column = 0; column < document.columns(); ++column) {
        if (!document.box(column).boxpictureflag)
            continue;
        for (int row = 0; row < document.rows(); ++row) {
            const QString name = document.cell(row, column);
            if (name.isEmpty() || looked.contains(name))
                continue;
            looked.insert(name);
            const QString problem = problemWith(name, document.theFile());
            if (!problem.isEmpty())
                unread.push_back({name, problem});
        }
    }
    return unread;
}

QStringList DescribeUnreadPictures(const std::vector<UnreadPicture> &pictures)
{
    QStringList lines;
    for (const UnreadPicture &picture : pictures)
        lines << QStringLiteral("\"%1\": %2").arg(picture.name, picture.reason);
    return lines;
}
