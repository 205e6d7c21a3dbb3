#pragma once

#include "core/document/Disc.h"

#include <QImage>
#include <QRect>
#include <atomic>

class PolyLineList;
class QPainter;
class TwoDConverter;

// A white square page of `size` pixels; null when `size` is below one.
QImage BlankLayerPage(int size);

// A layer's disc outline, covering `diameter` pixels from the page's corner,
// and the pivot mark around `centre`, in black.
void DrawDiscOutline(QPainter &painter, int diameter, int centre);

// Draws a cover of a document from its box outlines: the backdrop (given for
// the front only), the outline and pivot mark, and the boxes, each with a
// light grey copy for every further row, turning the way rows go as seen from
// `face` (only copies that have moved half a pixel from the last one drawn).
// Looks at the cancel flag between boxes.
class FrontPagePainter
{
public:
    FrontPagePainter(const PolyLineList &boxes, const QImage &backdrop, int rows, const std::atomic_bool *cancel,
                     Face face = Face::Front);

    // The backdrop, the disc's outline and the pivot mark.
    void drawDisc(QPainter &painter, int size) const;
    // Boxes `from` to `to` - 1, each followed by its copies; only what may
    // touch `clip` is drawn.
    void drawBoxesWithCopies(QPainter &painter, const TwoDConverter &converter, int from, int to,
                             const QRect &clip) const;
    // The disc and every box, with its copies when asked.
    QImage page(int size, bool withCopies) const;

    int rows() const { return rows_; }
    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

private:
    const PolyLineList &boxes_;
    const QImage &backdrop_;
    int rows_;
    const std::atomic_bool *cancel_;
    Face face_;
};
