/*
 * Keeps one folder under files/lastFolder in QSettings and, from it, picks where a chooser starts,
 * preferring the document's own folder.
 */
#include "core/files/LastFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("files/lastFolder");

} // namespace

QString LastFolder()
{
    const QString folder = QSettings().value(kKey).toString();
    // A stored folder that has since been deleted counts as none.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString StartFolder(const QString &documentPath)
{
    if (!documentPath.isEmpty()) {
        const QString own = QFileInfo(documentPath).absolutePath();
        if (QFileInfo(own).isDir())
            return own;
    }
    const QString last = LastFolder();
    return last.isEmpty() ? QDir::homePath() : last;
}

void RememberFolder(const QString &chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    // Stores the folder that holds the file: /work/a.vol gives /work.
    QSettings().setValue(kKey, QFileInfo(chosenPath).absolutePath());
}
