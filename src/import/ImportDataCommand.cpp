/*
 * Runs the Import Data command. The user picks a text file. Its bytes are read, decoded and shown
 * in the import window, which fills in a DataSet. If the import would change the columns, the user
 * is asked to confirm. The planned import is then applied to the document and the current box.
 * runImportData returns true only when something was applied.
 */
#include "import/ImportDataCommand.h"

#include "document/VolvelleDocument.h"
#include "import/DelimitedText.h"
#include "import/ImportApplier.h"
#include "import/ImportWindow.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The file's whole content, or false when it is missing or cannot be read.
bool readDataFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    // A folder or a missing path counts as unreadable, and no open is attempted.
    if (!info.exists() || info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // A read error after a successful open still makes the whole read fail, so part of a file is
    // never imported.
    const bool ok = file.error() == QFileDevice::NoError;
    file.close();
    return ok;
}

} // namespace

bool runImportData(QWidget *parent, VolvelleDocument &doc, int &curbox, Prompts &prompts)
{
    // An empty path means the chooser was cancelled.
    const QString chosen = prompts.chooseOpenFile(parent, {QStringLiteral("text/plain")});
    if (chosen.isEmpty())
        return false;
    const QString path = QFileInfo(chosen).absoluteFilePath();

    QByteArray bytes;
    if (!readDataFile(path, bytes)) {
        prompts.showMessage(parent, QStringLiteral("Could not read the file ") + path);
        return false;
    }

    DataSet result;
    {
        // The window lives only in this block. It writes into result through theResult, and result
        // is declared first, so it outlives the window.
        ImportWindow dialog(parent);
        dialog.setText(NormaliseLineEnds(DecodeDataFile(bytes)));
        dialog.theResult = &result;
        dialog.GuessSeparator();
        prompts.execDialog(dialog);
    }
    // A cancelled or empty import leaves the document as it was.
    if (!hasImportableData(result))
        return false;

    const ColumnQuestion question = questionFor(doc, result);
    if (question != ColumnQuestion::None) {
        const QString answer = prompts.askYesOrNo(parent, questionText(question));
        // Any answer other than "yes", in any letter case, cancels the import.
        if (answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
            return false;
    }

    // applyImport may move curbox, which the caller receives through the reference.
    applyImport(doc, planImport(doc, result, curbox), curbox);
    return true;
}
