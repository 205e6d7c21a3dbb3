/*
 * Derives one file name per page by putting a dash and the page number before the path's last
 * suffix.
 */
#include "core/making/PageFileNames.h"

#include <QFileInfo>

QStringList PageFileNames(const QString &path, int pages)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // With no suffix the whole path is the stem, so "dir/s" with two pages gives "dir/s-1" and
    // "dir/s-2".
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    QStringList names;
    for (int page = 1; page <= pages; ++page)
        names << stem + QLatin1Char('-') + QString::number(page) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return names;
}
