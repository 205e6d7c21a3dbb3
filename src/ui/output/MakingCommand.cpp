/*
 * Runs the two commands that make a physical wheel. Export for Making runs the making dialog and
 * stores changed settings as an undoable step. It asks about misfits, picks a path and checks that
 * the discs fit the sheet. It then draws the chosen layer on a worker thread and writes every file
 * or none. Print Sheet checks the discs against the paper chosen in the print dialog and prints
 * the sheet, or writes it as a PDF when printing to a file. Both draw through drawWithProgress,
 * which gives the worker its own copy of the document.
 */
#include "ui/output/MakingCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/files/SafeFiles.h"
#include "core/files/LastFolder.h"
#include "core/making/PageFileNames.h"
#include "core/making/MadeWheel.h"
#include "core/making/MakingMemory.h"
#include "core/render/FitCheck.h"
#include "core/making/PngEncoder.h"
#include "core/render/LayerJob.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/output/FitWarning.h"
#include "ui/output/MakingDialog.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/RenderProgressDialog.h"
#include "ui/output/UnreadPicturesNote.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// The choices that decide what is drawn and written, resolved once the path is known so that the
// worker sees fixed values.
struct MadeOutput
{
    MakingDialog::Format format;
    MadeLayer layer;
    int pngPixels;
    bool oneSided;
};

// The bytes of each file: one, or one a page for a PNG of several pages.
std::vector<QByteArray> madeFiles(MadeWheel &wheel, const MadeOutput &output)
{
    switch (output.format) {
    case MakingDialog::Format::Svg:
        return {wheel.svg(output.layer)};
    case MakingDialog::Format::Pdf:
        return {wheel.pdf(output.layer)};
    case MakingDialog::Format::Png:
        break;
    }
    // A PNG gets one encoded file per page, so a sheet of three pages gives three files.
    std::vector<QByteArray> files;
    for (const QImage &page : wheel.pngPages(output.layer, output.pngPixels))
        files.push_back(EncodePng(page));
    return files;
}

// The format a chosen file name asks for by its extension, else `fallback`.
MakingDialog::Format formatOfName(const QString &path, MakingDialog::Format fallback)
{
    // The extension wins over the dialog's format, matched in any case, so a file named
    // "wheel.PDF" is written as PDF even when SVG was chosen.
    for (MakingDialog::Format format : {MakingDialog::Format::Svg, MakingDialog::Format::Pdf, MakingDialog::Format::Png}) {
        if (path.endsWith(MakingDialog::extension(format), Qt::CaseInsensitive))
            return format;
    }
    return fallback;
}

// Draws with a wheel made on the worker thread from a copy of the document,
// so the document is never read from two threads. False when cancelled.
bool drawWithProgress(QWidget *parent, const VolvelleDocument &document, const MakingSettings &settings,
                      bool oneSided, const std::function<void(MadeWheel &)> &draw,
                      const std::function<void()> &abandon = {})
{
    const WaitCursorScope busy;
    // The job is taken from the document on this thread; the worker only copies from the job.
    const LayerJob job = LayerJob::from(document);
    return RunWithProgress(parent, [&](const std::atomic_bool &cancel) {
        VolvelleDocument copy;
        job.copyInto(copy);
        MadeWheel wheel(copy, settings, oneSided);
        // abandon is handed to the wheel with the cancel flag; Print Sheet uses it to abort the
        // printer.
        wheel.setCancelFlag(&cancel, abandon);
        draw(wheel);
    });
}

void keepSettings(VolvelleDocument &document, DocumentHistory &history, const MakingSettings &settings)
{
    // An undo step is pushed only when the settings differ, so an unchanged dialog adds nothing to
    // the history. Settings are kept even if the export is given up later.
    if (settings != document.pageSetup().making())
        history.push(std::make_unique<SetPrinterInfoCommand>(
            document, document.pageSetup().withMaking(settings).text(),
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

bool RunExportForMaking(QWidget *parent, VolvelleDocument &document, Prompts &prompts, DocumentHistory &history,
                        QString *summary)
{
    // The choices are remembered per document file and preset the dialog.
    MakingChoices choices = RecallMakingChoices(document.theFile());
    MakingDialog dialog(document.pageSetup().making(), prompts, parent, choices, document.isDoubleSided());
    // Closing the dialog any way other than accepting it leaves the document and its history
    // untouched.
    if (prompts.execDialog(dialog) != QDialog::Accepted)
        return false;
    const MakingSettings settings = dialog.settings();
    keepSettings(document, history, settings);
    // The cells are checked at the diameter just confirmed, not the one stored before.
    if (!GoOnDespiteMisfits(parent, prompts, int(CheckFit(document, settings.diameter).size()), QStringLiteral("Export")))
        return false;

    // Every format is offered; the one chosen in the dialog first.
    QStringList types{MakingDialog::typeName(dialog.format())};
    for (MakingDialog::Format format : {MakingDialog::Format::Svg, MakingDialog::Format::Pdf, MakingDialog::Format::Png}) {
        if (format != dialog.format())
            types << MakingDialog::typeName(format);
    }
    const QString folder = !choices.folder.isEmpty() ? choices.folder : StartFolder(document.theFile());
    const QString path = prompts.chooseSaveFileIn(parent, folder, types.join(QLatin1Char(';')),
                                                  defaultName(document, dialog.format()));
    if (path.isEmpty())
        return false;
    // The format comes from the chosen file name, while the layer, PNG size and sides come from
    // the dialog.
    const MadeOutput output{formatOfName(path, dialog.format()), dialog.layer(), dialog.pngPixels(), dialog.oneSided()};
    const SheetPlan plan = dialog.plan();
    if (!MadeOutputFits(settings, output.layer, output.format, plan)) {
        QString message = DoesNotFitMessage(settings, output.layer, plan);
        // The fit message is a phrase; capitalising it and adding a full stop makes a sentence.
        message[0] = message[0].toUpper();
        prompts.showMessage(parent, message + QLatin1Char('.'));
        return false;
    }
    // Sides are remembered only for a double-sided document; a single-sided one keeps the earlier
    // choice, which Print Sheet reads.
    choices = MakingChoices{output.format, output.layer, output.pngPixels, QFileInfo(path).absolutePath(),
                            document.isDoubleSided() ? output.oneSided : choices.oneSided};
    RememberMakingChoices(document.theFile(), choices);
    RememberFolder(path);

    std::vector<QByteArray> files;
    if (!drawWithProgress(parent, document, settings, output.oneSided,
                          [&](MadeWheel &wheel) { files = madeFiles(wheel, output); }))
        return false;
    // One file keeps the chosen path; several get page names derived from it by PageFileNames.
    const QStringList paths = files.size() == 1 ? QStringList{path} : PageFileNames(path, int(files.size()));
    // Nothing made counts as a failure, and an empty file is refused in the loop, so no empty
    // output is reported as written.
    bool written = !files.empty();
    for (qsizetype i = 0; written && i < paths.size(); ++i) {
        const QByteArray &bytes = files[size_t(i)];
        QString whyNot = QStringLiteral("the output could not be made");
        // Writes the bytes to the page's path through WriteFileChecked, which fills whyNot with
        // the reason when it fails.
        written = !bytes.isEmpty() && WriteFileChecked(paths[i], [&bytes](QIODevice &device) {
            return device.write(bytes) == bytes.size();
        }, &whyNot);
        if (!written) {
            // Whole or not at all: the pages already written go too.
            for (qsizetype j = 0; j < i; ++j)
                QFile::remove(paths[j]);
            prompts.showMessage(parent, OutputFileMessage(paths[i], whyNot));
        }
    }
    if (written && output.layer != MadeLayer::Front && output.layer != MadeLayer::Back)
        TellUnreadPictures(parent, prompts, document);
    // For several files the summary names the first and last, with the page count from
    // MadePageCount.
    if (written && summary) {
        const int pages = MadePageCount(settings, output.layer, output.format, plan);
        const QString names = paths.size() == 1 ? QFileInfo(paths.first()).fileName()
                                                : QFileInfo(paths.first()).fileName() + QStringLiteral(" to ")
                                                      + QFileInfo(paths.last()).fileName();
        *summary = QStringLiteral("Wrote %1 \u2014 %2").arg(names, pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages));
    }
    return written;
}

bool RunPrintSheet(QWidget *parent, VolvelleDocument &document, Prompts &prompts)
{
    // Prints with the stored making settings; the making dialog is not shown here.
    const MakingSettings settings = document.pageSetup().making();
    // The sides last chosen in Export for Making.
    const bool oneSided = RecallMakingChoices(document.theFile()).oneSided;
    const SheetPlan plan = SheetPlanFor(document, oneSided);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(settings.pageSize());
    printer.setFullPage(true);
    // A two-sided sheet asks for duplex along the long edge.
    if (plan == SheetPlan::TwoSided)
        printer.setDuplex(QPrinter::DuplexLongSide);
    printer.setDocName(QFileInfo(document.theFile()).completeBaseName());
    if (!prompts.runPrintDialog(parent, printer))
        return false;
    // The paper chosen in the print dialog must hold the discs.
    MakingSettings onPaper = settings;
    // The paper is checked as a custom page of the size chosen in the print dialog, which may
    // differ from the stored page.
    onPaper.pageName = QStringLiteral("Custom");
    onPaper.customPageMm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    if (!MadeOutputFits(onPaper, MadeLayer::Sheet, MadeFormat::Pdf, plan)) {
        QString message = DoesNotFitMessage(onPaper, MadeLayer::Sheet, plan);
        message[0] = message[0].toUpper();
        prompts.showMessage(parent, message + QLatin1Char('.'));
        return false;
    }
    bool printed = false;
    // A PDF with a file name is written through WriteFileChecked rather than by the printer
    // itself, so a failure or Cancel keeps the old file.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // The printer is used only by the drawing thread until the drawing ends.
    const bool finished = drawWithProgress(
        parent, document, settings, oneSided,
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
            // Only a real printer is aborted on Cancel; the PDF path relies on the wheel's
            // cancelled() check instead.
            if (!toFile)
                printer.abort();
        });
    // A drawing that did not finish and printed nothing was cancelled. It returns with no message,
    // since the user chose to stop.
    if (!finished && !printed)
        return false; // cancelled: nothing printed and nothing to say
    // A finished drawing that printed nothing failed and says so; otherwise unread pictures are
    // reported.
    if (!printed)
        prompts.showMessage(parent, QStringLiteral("The sheet could not be printed"));
    else
        TellUnreadPictures(parent, prompts, document);
    return printed;
}
