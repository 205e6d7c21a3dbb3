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
#include <algorithm>

namespace {

// The most of a data file that is read, so that a huge file cannot exhaust
// memory; a full table of long cells still fits. The dialog says when the
// rest is left out.
constexpr qint64 kMostBytesRead = 128 * 1024 * 1024;

// A regular file's bytes (at most kMostBytesRead) and the size of the rest, or
// false when it is missing or cannot be read. A pipe or device is refused.
bool readDataFile(const QString &path, QByteArray &bytes, qint64 &bytesNotRead)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return false;
    bytes = file.read(kMostBytesRead);
    const bool cut = !file.atEnd();
    const bool ok = file.error() == QFileDevice::NoError;
    bytesNotRead = cut ? std::max<qint64>(0, file.size() - bytes.size()) : 0;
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
    qint64 bytesNotRead = 0;
    if (!readDataFile(path, bytes, bytesNotRead)) {
        prompts.showMessage(parent, QStringLiteral("Could not read the file ") + path);
        return false;
    }

    DataSet result;
    {
        ImportWindow dialog(parent);
        dialog.setText(DecodeDataFile(bytes), bytesNotRead);
        bytes.clear();
        dialog.theResult = &result;
        dialog.GuessSeparator();
        dialog.GuessHeaderLine();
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
