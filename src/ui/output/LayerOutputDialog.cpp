#include "ui/output/LayerOutputDialog.h"

#include "core/render/LayerJob.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/RenderProgressDialog.h"

#include <QApplication>
#include <QCoreApplication>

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

QImage LayerOutputDialog::renderLayer(Disc disc, int size, float textScale)
{
    const WaitCursorScope busy;
    const LayerJob job = LayerJob::from(document_, renderer_, curbox_);
    // Clicks and keys made while the picture is drawn wait in the queue; the
    // dialog stays disabled until they are gone, so none starts a second export.
    QWidget *const focused = focusWidget();
    setEnabled(false);
    QImage picture;
    renderCancelled_ = !RenderWithProgress(
        this,
        [&](const std::atomic_bool &cancel) { return job.renderDisc(disc, size, textScale, &cancel); },
        picture);
    QCoreApplication::processEvents();
    setEnabled(true);
    if (focused)
        focused->setFocus();
    return picture;
}
