#include "ui/output/MakingCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/making/MadeWheel.h"
#include "core/making/PngEncoder.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/output/MakingDialog.h"
#include "ui/output/OutputCommand.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace {

QByteArray madeBytes(MadeWheel &wheel, const MakingDialog &dialog)
{
    switch (dialog.format()) {
    case MakingDialog::Format::Svg:
        return wheel.svg(dialog.layer());
    case MakingDialog::Format::Pdf:
        return wheel.pdf(dialog.layer());
    case MakingDialog::Format::Png:
        break;
    }
    return EncodePng(wheel.png(dialog.layer(), dialog.pngPixels()));
}

void keepSettings(VolvelleDocument &document, DocumentHistory &history, const MakingSettings &settings)
{
    if (settings != MakingSettingsFromText(document.printerInfo()))
        history.push(std::make_unique<SetPrinterInfoCommand>(
            document, MakingSettingsIntoText(document.printerInfo(), settings),
            QApplication::translate("MakingCommand", "Making Settings")));
}

QString defaultName(const VolvelleDocument &document, MakingDialog::Format format)
{
    QString base = QFileInfo(document.theFile()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Volvelle");
    return base + MakingDialog::extension(format);
}

} // namespace

bool RunExportForMaking(QWidget *parent, VolvelleDocument &document, Prompts &prompts,
                        DocumentHistory &history)
{
    MakingDialog dialog(MakingSettingsFromText(document.printerInfo()), prompts, parent);
    if (prompts.execDialog(dialog) != QDialog::Accepted)
        return false;
    keepSettings(document, history, dialog.settings());

    const QString path
        = prompts.chooseSaveFile(parent, MakingDialog::typeName(dialog.format()), defaultName(document, dialog.format()));
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    {
        WaitCursorScope wait;
        MadeWheel wheel(document, dialog.settings());
        bytes = madeBytes(wheel, dialog);
    }
    const bool written = !bytes.isEmpty() && WriteFileChecked(path, [&bytes](QIODevice &device) {
        return device.write(bytes) == bytes.size();
    });
    if (!written)
        prompts.showMessage(parent, QStringLiteral("Could not create or write to the output file ") + path);
    return written;
}

bool RunPrintSheet(QWidget *parent, VolvelleDocument &document, Prompts &prompts)
{
    const MakingSettings settings = MakingSettingsFromText(document.printerInfo());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(settings.pageSize());
    printer.setFullPage(true);
    printer.setDocName(QFileInfo(document.theFile()).completeBaseName());
    if (!prompts.runPrintDialog(parent, printer))
        return false;
    bool printed = false;
    {
        WaitCursorScope wait;
        MadeWheel wheel(document, settings);
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
            // Printed to a file: written as every file is, whole or not at all.
            printed = WriteFileChecked(printer.outputFileName(), [&](QIODevice &out) {
                QPdfWriter pdf(&out);
                pdf.setPageLayout(printer.pageLayout());
                pdf.setResolution(printer.resolution());
                pdf.setCreator(printer.creator());
                pdf.setTitle(printer.docName());
                return wheel.paintPages(pdf, MadeLayer::Sheet);
            });
        } else {
            printed = wheel.paintPages(printer, MadeLayer::Sheet);
        }
    }
    if (!printed)
        prompts.showMessage(parent, QStringLiteral("The sheet could not be printed"));
    return printed;
}
