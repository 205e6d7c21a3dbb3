/*
 * Binds one window's document to its file on disk. Save picks a path when needed and then writes
 * through writeToTheFile, which first checks whether the file changed on disk. On success it
 * records the file's state in knownFile_, marks the history saved and emits saved. mayClose asks
 * about unsaved changes and sends a Yes through save, so a close goes through the same checks.
 * Dropped data is filtered down to local .vol files.
 */
#include "ui/editor/DocumentFileCommands.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/files/LastFolder.h"
#include "core/undo/DocumentHistory.h"
#include "ui/prompts/Prompts.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

DocumentFileCommands::DocumentFileCommands(QWidget &window, VolvelleDocument &document, DocumentHistory &history,
                                           Prompts &prompts)
    : window_(window)
    , document_(document)
    , history_(history)
    , prompts_(prompts)
{
}

QString DocumentFileCommands::documentName(const VolvelleDocument &document)
{
    return document.theFile().isEmpty() ? QStringLiteral("Untitled Volvelle")
                                        : QFileInfo(document.theFile()).fileName();
}

void DocumentFileCommands::remember(const QString &path)
{
    knownFile_.remember(path);
}

bool DocumentFileCommands::writeToTheFile()
{
    // An empty path means the document has no file yet; the write is refused here, since save is
    // where a file gets chosen.
    const QString path = document_.theFile();
    if (path.isEmpty() || !mayReplaceOnDisk(path))
        return false;
    const VolvelleFile::SaveResult result = VolvelleFile::save(document_.contents(), path);
    if (result.status != VolvelleFile::SaveStatus::Saved) {
        prompts_.showMessage(&window_, result.message);
        return false;
    }
    // Recording the file as just written makes later saves compare against this write, so the next
    // save does not ask about the program's own change.
    knownFile_.remember(path);
    history_.markSaved();
    emit saved(path);
    return true;
}

bool DocumentFileCommands::mayReplaceOnDisk(const QString &path)
{
    if (!knownFile_.changedOnDisk(path))
        return true;
    const QString answer = prompts_.askYesOrNo(
        &window_, QStringLiteral("The file ") + QFileInfo(path).fileName()
                      + QStringLiteral(" has been changed on disk since this window opened or saved it. "
                                       "Do you want to replace it with this window's document?"));
    // Any answer other than yes, with case ignored, leaves the file on disk untouched.
    return answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

bool DocumentFileCommands::save(bool askForFile)
{
    // previous is kept so a refused or failed write can restore the binding; e.g. a Save As to
    // b.vol that fails leaves a.vol as the document's file.
    const QString previous = document_.theFile();
    if (askForFile || previous.isEmpty()) {
        const QString chosen = prompts_.chooseSaveFileIn(&window_, StartFolder(previous), QStringLiteral("volvelle"),
                                                         QStringLiteral("Saved Volvelle"));
        // An empty choice is taken as the file dialog being cancelled.
        if (chosen.isEmpty())
            return false;
        RememberFolder(chosen);
        document_.setTheFile(chosen);
    }
    if (writeToTheFile())
        return true;
    document_.setTheFile(previous);
    return false;
}

bool DocumentFileCommands::mayClose()
{
    if (!document_.modified())
        return true;
    const QString answer = prompts_.askYesOrNo(
        &window_, QStringLiteral("The window ") + documentName(document_)
                      + QStringLiteral(" has been modified, do you want to save your changes?"));
    // The answer is compared as text: cancel keeps the window open, yes saves, and any other
    // answer lets it close without saving.
    if (answer.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0)
        return false;
    if (answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return save(false); // a cancelled or failed save keeps the window open
    return true;
}

QStringList DocumentFileCommands::droppedDocuments(const QMimeData *data)
{
    QStringList paths;
    // Null data, or data without URLs, gives an empty list.
    if (!data || !data->hasUrls())
        return paths;
    // Only local files ending in .vol, with case ignored, are kept, in the order the URLs came;
    // e.g. "A.VOL" passes, while a remote URL or "a.txt" does not.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".vol"), Qt::CaseInsensitive))
            paths.append(url.toLocalFile());
    return paths;
}
