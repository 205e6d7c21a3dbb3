/*
 * Runs a window's output commands against its document, renderer and current box. Export, Print
 * and Print Sheet first ask, using the window's fit report, whether to go on when some cells do
 * not fit. Export for Making leaves that question to the command it runs. Copy renders what the
 * canvas shows into an image and puts it on the clipboard.
 */
#include "ui/editor/OutputCommands.h"

#include "ui/editor/FitWatcher.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/VolvelleWindow.h"
#include "ui/output/ExportDialog.h"
#include "ui/output/FitWarning.h"
#include "ui/output/MakingCommand.h"
#include "ui/output/PrintWindow.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QClipboard>
#include <QStatusBar>

OutputCommands::OutputCommands(VolvelleWindow &window, Prompts &prompts)
    : window_(window)
    , prompts_(prompts)
{
}

bool OutputCommands::goOnDespiteMisfits(const QString &verb)
{
    // report() first runs any check still waiting, so the misfit count reflects the latest edits.
    return GoOnDespiteMisfits(&window_, prompts_, window_.fitWatcher().report().count(), verb);
}

void OutputCommands::exportVolvelle()
{
    if (!goOnDespiteMisfits(QStringLiteral("Export")))
        return;
    ExportDialog dialog(window_.document(), window_.renderer(), window_.curbox(), prompts_, &window_);
    prompts_.execDialog(dialog);
}

void OutputCommands::print()
{
    if (!goOnDespiteMisfits(QStringLiteral("Print")))
        return;
    PrintWindow dialog(window_.document(), window_.renderer(), window_.curbox(), prompts_, &window_);
    prompts_.execDialog(dialog);
}

void OutputCommands::exportForMaking()
{
    QString written;
    // The text it fills in is shown in the status bar for ten seconds, and only when the export
    // reports success.
    if (RunExportForMaking(&window_, window_.document(), prompts_, window_.history(), &written))
        window_.statusBar()->showMessage(written, 10000);
}

void OutputCommands::printSheet()
{
    if (!goOnDespiteMisfits(QStringLiteral("Print")))
        return;
    RunPrintSheet(&window_, window_.document(), prompts_);
}

void OutputCommands::copyPicture()
{
    const VolvelleCanvas &canvas = window_.canvas();
    // The picture is square, with the canvas's shorter side; a canvas with no size copies nothing.
    const int n = std::min(canvas.width(), canvas.height());
    if (n <= 0)
        return;
    // The side shown: the preview's side of the text disc, else the cover of the face looked at.
    LayerRenderer &renderer = window_.renderer();
    const QImage picture = canvas.showingPreview()
                               ? renderer.CreateTextPage(n, 1.0f, window_.curbox(), FaceOf(canvas.previewDisc()))
                               : renderer.CreateFrontPage(n, false, window_.curbox(), window_.shownFace());
    QApplication::clipboard()->setImage(picture);
}
