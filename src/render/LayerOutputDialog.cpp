/*
 * A modal dialog, in the system font at 12 points, that renders one layer of the wheel.
 */
#include "render/LayerOutputDialog.h"

#include "render/LayerJob.h"
#include "render/OutputCommand.h"
#include "render/RenderProgressDialog.h"

#include <QApplication>

LayerOutputDialog::LayerOutputDialog(VolvelleDocument &document, LayerRenderer &renderer, int curbox,
                                     Prompts &prompts, QWidget *parent)
    : QDialog(parent)
    , document_(document)
    , renderer_(renderer)
    , curbox_(curbox)
    , prompts_(prompts)
{
    setModal(true);
    QFont font = QApplication::font();
    font.setPointSize(12);
    setFont(font);
}

// Builds a LayerJob from the document, the renderer and curbox, then renders under a progress
// display. The front layer uses size only; textScale is used only by the text layer.
QImage LayerOutputDialog::renderLayer(bool frontLayer, int size, float textScale)
{
    // Shows the busy cursor until the function returns.
    const WaitCursorScope busy;
    const LayerJob job = LayerJob::from(document_, renderer_, curbox_);
    return RenderWithProgress(
        this, [&] { return frontLayer ? job.renderFront(size) : job.renderText(size, textScale); });
}
