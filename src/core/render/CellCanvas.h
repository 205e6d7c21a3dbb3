#pragma once

#include <QTransform>

class QPainter;
class QSize;

// Where a made text layer's cells are drawn. Each cell is drawn on the painter
// beginCell returns, in the cell's own coordinates (origin at its top-left
// corner, one unit a layer pixel), and must show clipped to its size.
class CellCanvas
{
public:
    virtual ~CellCanvas() = default;
    // place maps the cell's coordinates to the layer's pixels.
    virtual QPainter &beginCell(const QTransform &place, const QSize &cell) = 0;
    virtual void endCell() = 0;
};

// Cells on one painter that clips (a picture, a PDF, a printer); the
// painter's transform on construction maps layer pixels onto the device.
class ClippingCellCanvas : public CellCanvas
{
public:
    explicit ClippingCellCanvas(QPainter &painter);
    QPainter &beginCell(const QTransform &place, const QSize &cell) override;
    void endCell() override;

private:
    QPainter &painter_;
    QTransform base_;
};
