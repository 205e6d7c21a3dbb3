/*
 * Holds what the JPEG export dialog and the print window share. It lists the discs a document puts
 * out and fills a combo box with them, storing each disc as item data. It draws one layer on a
 * worker thread behind a progress dialog while input to this dialog is held off. Subclasses reach
 * the document, renderer, selected box and prompts through the protected references.
 */
#include "ui/output/LayerOutputDialog.h"

#include "core/document/VolvelleDocument.h"
#include "core/render/LayerJob.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/RenderProgressDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>

std::vector<Disc> OutputDiscs(const VolvelleDocument &document)
{
    // A double-sided document puts out every disc; any other puts out only the front-face discs.
    if (document.isDoubleSided())
        return std::vector<Disc>(std::begin(AllDiscs), std::end(AllDiscs));
    return std::vector<Disc>(std::begin(FrontFaceDiscs), std::end(FrontFaceDiscs));
}

QString LayerName(Disc disc)
{
    switch (disc) {
    case Disc::Front:
        return QStringLiteral("Front Layer");
    case Disc::Text:
        return QStringLiteral("Text Layer");
    case Disc::Back:
        return QStringLiteral("Back Layer");
    case Disc::TextBack:
        return QStringLiteral("Back Text Layer");
    }
    // Reached only for a value outside the four enumerators, which gets an empty name.
    return QString();
}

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

void LayerOutputDialog::offerLayers(QComboBox &list, const QString &verb) const
{
    for (Disc disc : OutputDiscs(document_))
        list.addItem(verb + QLatin1Char(' ') + LayerName(disc), int(disc));
}

Disc LayerOutputDialog::chosenDisc(const QComboBox &list)
{
    // This relies on offerLayers having stored int(disc) as each item's data.
    return Disc(list.currentData().toInt());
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
    // RenderWithProgress returns false when Cancel was pressed; renderCancelled() reports that to
    // the caller.
    renderCancelled_ = !RenderWithProgress(
        this,
        [&](const std::atomic_bool &cancel) { return job.renderDisc(disc, size, textScale, &cancel); },
        picture);
    // Input queued during the drawing is handled here while the dialog is still disabled, so those
    // clicks and keys are dropped instead of starting another export.
    QCoreApplication::processEvents();
    setEnabled(true);
    if (focused)
        focused->setFocus();
    return picture;
}
