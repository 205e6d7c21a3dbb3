/*
 * Carries the document's page settings between its printerInfo text and a QPrinter, and runs the
 * Page Setup and Import Backdrop commands. Both commands change the document only through
 * history.push, so each success is one undoable step, and both return false without pushing when
 * the user cancels or the picture cannot be loaded. WaitCursorScope sets the application's
 * override cursor for its lifetime and restores it on destruction.
 */
#include "ui/output/OutputCommand.h"

#include "ui/app/FileTypes.h"

#include "core/document/VolvelleDocument.h"
#include "ui/prompts/Prompts.h"
#include "core/document/PageSetup.h"
#include "core/render/OutputRules.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>

bool RunPageSetup(QWidget *parent, VolvelleDocument &document, Prompts &prompts, DocumentHistory &history)
{
    // The printer is loaded from the stored layout first, so the dialog opens on the document's
    // current settings.
    QPrinter printer(QPrinter::HighResolution);
    LoadPrinterSettings(printer, document.printerInfo());
    if (!prompts.runPageSetupDialog(parent, printer))
        return false;
    // A confirmed page setup counts as a change even when nothing differs.
    history.push(std::make_unique<SetPrinterInfoCommand>(
        document, PageSetup(document.printerInfo()).withPageLayout(printer.pageLayout()).text(),
        QApplication::translate("OutputCommand", "Page Setup")));
    return true;
}

bool RunImportBackdrop(QWidget *parent, VolvelleDocument &document, Prompts &prompts, DocumentHistory &history)
{
    // An empty path means the user cancelled, so nothing is reported.
    const QString path = prompts.chooseOpenFile(parent, FileTypes::pictureTypeNames());
    if (path.isEmpty())
        return false;
    QString message;
    // LoadPicture returns a null image and fills message with the reason when the file cannot be
    // read.
    const QImage picture = LoadPicture(path, &message);
    if (picture.isNull()) {
        prompts.showMessage(parent, message);
        return false;
    }
    // The absolute path is stored, so the name does not depend on the working directory later.
    history.push(std::make_unique<SetBackdropCommand>(document, picture, QFileInfo(path).absoluteFilePath()));
    return true;
}

void LoadPrinterSettings(QPrinter &printer, const QString &printerInfo)
{
    const std::optional<QPageLayout> layout = PageSetup(printerInfo).pageLayout();
    if (!layout)
        return;
    // setPageLayout fails when the stored margins are outside what the printer allows; then only
    // the paper size and orientation are applied, and the printer keeps its own margins.
    if (!printer.setPageLayout(*layout)) {
        printer.setPageSize(layout->pageSize());
        printer.setPageOrientation(layout->orientation());
    }
}

WaitCursorScope::WaitCursorScope()
{
    // Qt stacks override cursors, so each set here is matched by exactly one restore in the
    // destructor; copying is deleted so no second restore can happen.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursorScope::~WaitCursorScope()
{
    QApplication::restoreOverrideCursor();
}
