#pragma once

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <vector>

class LayerRenderer;
class QPainter;
class VolvelleDocument;

// The made wheel as it will look: the text disc under the front disc, the
// front disc opaque paper with each window a hole through which the turned
// text disc shows. Both discs are drawn once into pictures kept here; a frame
// only turns the ready text-disc picture and lays the front over it, so
// turning never lays out the cells again.
class AssembledWheel
{
public:
    // Clockwise turn on screen, in degrees, that brings every box's copy for
    // `row` on the text disc under the box itself (row 0 needs none).
    static double rowTurn(int row, int rows);
    // The row whose turn lies nearest to `turnDegrees` (0 when there are none).
    static int nearestRow(double turnDegrees, int rows);

    // The document's content changed: both pictures are drawn again when next needed.
    void invalidate();
    // Only the front is drawn again, which also puts the boxes alone back into
    // the renderer's list after another view filled it.
    void invalidateFront() { frontReady_ = false; }
    // Whether the pictures are drawn for this size and selected box.
    bool isReady(int size, float textScale, int curbox) const;
    // Draws what is not ready: the text disc (cells at textScale pixels per
    // point), then the front disc with its windows cut out. Leaves the
    // renderer's polyline list holding the boxes alone, as the front layer
    // without copies does, so hit testing finds boxes only.
    void build(LayerRenderer &renderer, const VolvelleDocument &document, int size, float textScale, int curbox);

    // One frame at `origin` (logical pixels): the text disc turned by
    // `turnDegrees` about the centre, the front over it, and the windows of
    // `outlinedColumns` outlined in red. Both pictures carry the device pixel
    // ratio they were drawn for.
    void paint(QPainter &painter, const QPoint &origin, double turnDegrees,
               const std::vector<int> &outlinedColumns = {}) const;

    const QImage &textDisc() const { return textDisc_; }
    const QImage &front() const { return front_; }
    void setDevicePixelRatio(qreal ratio);

private:
    QImage textDisc_;
    QImage front_;
    std::vector<QPolygon> windows_; // per column, in picture pixels
    float textScale_ = 0.0f;
    int curbox_ = -1;
    bool textReady_ = false;
    bool frontReady_ = false;
};
