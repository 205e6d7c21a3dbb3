/*
 * Draws cells on one shared painter; each beginCell saves the painter's state and its paired
 * endCell restores it.
 */
#include "core/render/CellCanvas.h"

#include <QPainter>

ClippingCellCanvas::ClippingCellCanvas(QPainter &painter)
    : painter_(painter)
    , base_(painter.transform())
{
}

QPainter &ClippingCellCanvas::beginCell(const QTransform &place, const QSize &cell)
{
    painter_.save();
    // Applies place before the transform captured at construction, never on top of an earlier
    // cell's.
    painter_.setTransform(place * base_);
    painter_.setClipRect(QRect(QPoint(0, 0), cell));
    return painter_;
}

void ClippingCellCanvas::endCell()
{
    painter_.restore();
}
