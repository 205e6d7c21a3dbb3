#include "ui/output/MakingCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/making/MadeWheel.h"
#include "core/making/PngEncoder.h"
#include "core/render/LayerJob.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/output/MakingDialog.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/RenderProgressDialog.h"
#include "ui/output/UnreadPicturesNote.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace {

struct MadeOutput
{
    MakingDialog::Format format;
    MadeLayer layer;
    int pngPixels;
};

QByteArray madeBytes(MadeWheel &wheel, const MadeOutput &output)
{
    switch (output.format) {
    case MakingDialog::Format::Svg:
        return wheel.svg(output.layer);
    case MakingDialog::Format::Pdf:
        return wheel.pdf(output.layer);
    case MakingDialog::Format::Png:
        break;
    }
    const QImage picture = wheel.png(output.layer, output.pngPixels);
    return picture.isNull() ? QByteArray() : EncodePng(picture);
}

// Draws with a wheel made on the worker thread from a copy of the document,
// so the document is never read from two threads. False when cancelled.
bool drawWithProgress(QWidget *parent, const VolvelleDocument &document, const MakingSettings &settings,
                      const std::function<void(MadeWheel &)> &draw,
                      const std::function<void()> &abandon = {})
{
    const WaitCursorScope busy;
    const LayerJob job = LayerJob::from(document);
    return RunWithProgress(parent, [&](const std::atomic_bool &cancel) {
        VolvelleDocument copy;
        job.copyInto(copy);
        MadeWheel wheel(copy, settings);
        wheel.setCancelFlag(&cancel, abandon);
        draw(wheel);
    });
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
    const MadeOutput output{dialog.format(), dialog.layer(), dialog.pngPixels()};
    QByteArray bytes;
    if (!drawWithProgress(parent, document, dialog.settings(),
                          [&](MadeWheel &wheel) { bytes = madeBytes(wheel, output); }))
        return false;
    QString whyNot = QStringLiteral("the output could not be made");
    const bool written = !bytes.isEmpty() && WriteFileChecked(path, [&bytes](QIODevice &device) {
        return device.write(bytes) == bytes.size();
    }, &whyNot);
    if (!written)
        prompts.showMessage(parent, OutputFileMessage(path, whyNot));
    else if (output.layer != MadeLayer::Front)
        TellUnreadPictures(parent, prompts, document);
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
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // The printer is used only by the drawing thread until the drawing ends.
    const bool finished = drawWithProgress(
        parent, document, settings,
        [&](MadeWheel &wheel) {
            if (toFile) {
                // Printed to a file: written as every file is, whole or not at all.
                printed = WriteFileChecked(printer.outputFileName(), [&](QIODevice &out) {
                    QPdfWriter pdf(&out);
                    pdf.setPageLayout(printer.pageLayout());
                    pdf.setResolution(printer.resolution());
                    pdf.setCreator(printer.creator());
                    pdf.setTitle(printer.docName());
                    // A Cancel pressed while the PDF was being finished still keeps the old file.
                    return wheel.paintPages(pdf, MadeLayer::Sheet) && !wheel.cancelled();
                });
            } else {
                printed = wheel.paintPages(printer, MadeLayer::Sheet);
            }
        },
        [&printer, toFile] {
            if (!toFile)
                printer.abort();
        });
    if (!finished && !printed)
        return false; // cancelled: nothing printed and nothing to say
    if (!printed)
        prompts.showMessage(parent, QStringLiteral("The sheet could not be printed"));
    return printed;
}
