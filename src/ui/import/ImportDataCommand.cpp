#include "ui/import/ImportDataCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/import/DelimitedText.h"
#include "core/import/ImportApplier.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/import/ImportWindow.h"
#include "ui/prompts/Prompts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The most of a data file that is read; only its first lines are imported.
constexpr qint64 kMostBytesRead = 8 * 1024 * 1024;

// The start of a regular file, or false when it is missing or cannot be read.
// A pipe or device is refused and a huge file is read only as far as it matters.
bool readDataFile(const QString &path, QByteArray &bytes)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    bytes = file.read(kMostBytesRead);
    const bool cut = !file.atEnd();
    const bool ok = file.error() == QFileDevice::NoError;
    file.close();
    if (cut)
        DropIncompleteUtf8Tail(bytes);
    return ok;
}

} // namespace

bool runImportData(QWidget *parent, VolvelleDocument &doc, int &curbox, Prompts &prompts, DocumentHistory &history)
{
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
        ImportWindow dialog(parent);
        dialog.setText(DecodeDataFile(bytes)); // the dialog normalises line ends
        dialog.theResult = &result;
        dialog.GuessSeparator();
        prompts.execDialog(dialog);
    }
    if (!hasImportableData(result))
        return false;

    const ColumnQuestion question = questionFor(doc, result);
    if (question != ColumnQuestion::None) {
        const QString answer = prompts.askYesOrNo(parent, questionText(question));
        if (answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
            return false;
    }

    const ImportPlan plan = planImport(doc, result, curbox);
    history.push(std::make_unique<ReplaceContentsCommand>(doc, plan.contents, doc.backimage(),
                                                          QObject::tr("Import Data")));
    if (plan.clearsSelection) {
        curbox = -1;
        doc.setMarkedColumn(-1);
    }
    return true;
}
