/*
 * Holds up to ten paths, newest first. It loads them from QSettings once and writes the whole list
 * back after every change.
 */
#include "core/files/RecentDocuments.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("recentDocuments");

} // namespace

RecentDocuments::RecentDocuments()
{
    const QStringList stored = QSettings().value(kKey).toStringList();
    for (const QString &path : stored)
        if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kMostKept)
            paths_.append(path);
}

void RecentDocuments::add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > kMostKept)
        paths_.removeLast();
    store();
}

void RecentDocuments::remove(const QString &path)
{
    // Matches the path exactly as given; nothing is written when it was absent.
    if (paths_.removeAll(path) > 0)
        store();
}

void RecentDocuments::store() const
{
    QSettings settings;
    settings.setValue(kKey, paths_);
}
