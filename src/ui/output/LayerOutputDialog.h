#pragma once

#include "core/document/Disc.h"

#include <QDialog>
#include <QImage>

class LayerRenderer;
class Prompts;
class VolvelleDocument;

// What the export dialog and the print window share: the document and the
// selected box whose layers they put out, the person they ask, and drawing a
// layer on a worker thread while a progress dialog shows.
class LayerOutputDialog : public QDialog
{
    Q_OBJECT

protected:
    LayerOutputDialog(VolvelleDocument &document, LayerRenderer &renderer, int curbox, Prompts &prompts,
                      QWidget *parent);

    // The front disc's layer without copies, or the text disc's at the given scale.
    // A null picture, with renderCancelled() true, when Cancel was pressed.
    QImage renderLayer(Disc disc, int size, float textScale);
    bool renderCancelled() const { return renderCancelled_; }

    VolvelleDocument &document_;
    LayerRenderer &renderer_;
    const int curbox_;
    Prompts &prompts_;

private:
    bool renderCancelled_ = false;
};
