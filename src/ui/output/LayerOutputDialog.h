#pragma once

#include "core/document/Disc.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <vector>

class LayerRenderer;
class Prompts;
class QComboBox;
class VolvelleDocument;

// The discs a document's layers are put out as: the front and text layers,
// and for a document with windows on its back also the back cover and the
// text disc's back side.
std::vector<Disc> OutputDiscs(const VolvelleDocument &document);
// "Front Layer", "Text Layer", "Back Layer", "Back Text Layer".
QString LayerName(Disc disc);

// What the export dialog and the print window share: the document and the
// selected box whose layers they put out, the person they ask, and drawing a
// layer on a worker thread while a progress dialog shows.
class LayerOutputDialog : public QDialog
{
    Q_OBJECT

protected:
    LayerOutputDialog(VolvelleDocument &document, LayerRenderer &renderer, int curbox, Prompts &prompts,
                      QWidget *parent);

    // Fills a list with one item a disc, each `verb` and the layer's name.
    void offerLayers(QComboBox &list, const QString &verb) const;
    // The disc of the list's chosen item.
    static Disc chosenDisc(const QComboBox &list);

    // A cover's layer without copies, or a side of the text disc at the given scale.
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
