#pragma once

#include "core/document/Disc.h"
#include "core/document/VolvelleDocument.h"

#include <QColor>
#include <QImage>
#include <atomic>

class LayerRenderer;

// A self-contained copy of what a layer picture is drawn from, so a large
// export or print can be rendered on another thread while the windows keep
// painting. Rendering a job never touches the document it was taken from.
struct LayerJob
{
    DocumentContents contents;
    QImage backimage;
    QString theFile;
    QColor highlight;
    int curbox = -1;

    static LayerJob from(const VolvelleDocument &document, const LayerRenderer &renderer, int curbox);
    // The document's part only, for drawings that need no renderer settings.
    static LayerJob from(const VolvelleDocument &document);

    // Makes `copy`, a fresh document on the calling thread, hold the job's contents.
    void copyInto(VolvelleDocument &copy) const;

    // A null picture when `cancel` is set before the drawing ends.
    QImage renderFront(int size, const std::atomic_bool *cancel = nullptr, Face face = Face::Front) const;
    QImage renderText(int size, float textScale, const std::atomic_bool *cancel = nullptr,
                      Face face = Face::Front) const;
    // A cover without copies, or a side of the text disc at the given scale.
    QImage renderDisc(Disc disc, int size, float textScale, const std::atomic_bool *cancel = nullptr) const;
};
