/*
 * Implements the prompts with Qt widgets. Message, file, print and page setup dialogs are built on
 * the stack, run modally with exec(), and reduced to a string or a flag; the two questions are
 * passed to Utilities. The save chooser turns registered type names into name filters. It loops
 * until it can return a path with one of the types' extensions, or returns empty text on cancel.
 */
#include "ui/prompts/DesktopPrompts.h"

#include "ui/app/FileTypes.h"
#include "ui/prompts/Utilities.h"

#include <QDialog>
#include <algorithm>
#include <vector>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {

QString absolutePathOf(const QStringList &selected)
{
    // Only the first selection counts. An empty selection gives empty text, which callers read as
    // cancelled.
    return selected.isEmpty() ? QString() : QFileInfo(selected.first()).absoluteFilePath();
}

bool confirmReplace(QWidget *parent, const QString &path)
{
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    // No is the default button, so Return keeps the existing file.
    return QMessageBox::question(parent, QStringLiteral("Replace"), question,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

void DesktopPrompts::showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Orbiscribe"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Plain text stops any markup in the message from being rendered.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString DesktopPrompts::askYesOrNo(QWidget *parent, const QString &question)
{
    return Utilities::AskYesOrNo(parent, question);
}

QString DesktopPrompts::askFor(QWidget *parent, const QString &question)
{
    return Utilities::AskFor(parent, question);
}

QString DesktopPrompts::chooseOpenFile(QWidget *parent, const QStringList &typeNames)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileTypes::nameFilters(typeNames));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return absolutePathOf(dialog.selectedFiles());
}

QString DesktopPrompts::chooseSaveFile(QWidget *parent, const QString &typeName, const QString &defaultName)
{
    return chooseSaveFileIn(parent, QString(), typeName, defaultName);
}

QString DesktopPrompts::chooseSaveFileIn(QWidget *parent, const QString &folder, const QString &typeName,
                                         const QString &defaultName)
{
    std::vector<const FileTypes::FileType *> types;
    for (const QString &name : FileTypes::splitNames(typeName)) {
        // Names that FileTypes::find does not know are dropped. If typeName holds only unknown
        // names, there are no filters and no extension check.
        if (const FileTypes::FileType *type = FileTypes::find(name))
            types.push_back(type);
    }
    const auto matchesAny = [&types](const QString &path) {
        return std::any_of(types.begin(), types.end(), [&path](const FileTypes::FileType *type) {
            return type->matches(path);
        });
    };

    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileTypes::FileType *type : types)
        filters << type->nameFilter();
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(defaultName);

    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        QString path = absolutePathOf(dialog.selectedFiles());
        // The path is returned as it stands after a cancel, an empty selection, an empty list of
        // known types, or a name that already ends in one of the types' extensions.
        if (path.isEmpty() || types.empty() || matchesAny(path))
            return path;

        // The dialog confirmed replacing the name as typed, not the completed
        // one: ask again rather than silently overwrite another file.
        const FileTypes::FileType *chosen = types.front();
        // The name filter left selected in the dialog picks the extension. If no filter matches,
        // the first type named in typeName is used.
        for (const FileTypes::FileType *type : types) {
            if (type->nameFilter() == dialog.selectedNameFilter())
                chosen = type;
        }
        // The stored extension text is appended exactly as it is; no separator is added here.
        path += chosen->extensions.first();
        // A completed name that matches no existing file is returned without asking.
        if (!QFileInfo::exists(path) || confirmReplace(&dialog, path))
            return path;
        // After a refusal, the dialog reopens with the completed name filled in, and the loop asks
        // again.
        dialog.selectFile(path);
    }
}

bool DesktopPrompts::runPrintDialog(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopPrompts::runPageSetupDialog(QWidget *parent, QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    return dialog.exec() == QDialog::Accepted;
}

int DesktopPrompts::execDialog(QDialog &dialog)
{
    // Passes the dialog's own result code on unchanged.
    return dialog.exec();
}
