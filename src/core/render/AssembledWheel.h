#pragma once

#include "core/document/Disc.h"

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <array>
#include <optional>
#include <vector>

class LayerRenderer;
class QPainter;
class VolvelleDocument;

// The made wheel as it will look: the text disc under a cover, the cover
// opaque paper with each window a hole through which the turned text disc
// shows. It is seen from one face at a time: from the front, the front cover
// over the text disc's front side; turned over, the back cover over its back
// side, as a person holding the wheel turned over sees them. Each face's
// discs are drawn once into pictures kept here; a frame only turns the ready
// text-disc picture and lays the cover over it, so turning the disc or the
// wheel over never lays out the cells again.
class AssembledWheel
{
public:
    // Clockwise turn on screen, in degrees, that brings every box's copy for
    // `row` on the text disc under the box itself (row 0 needs none), seen
    // from the front. Seen from the back the same turn of the disc shows
    // anticlockwise, and brings row `row` under the back windows too.
    static double rowTurn(int row, int rows);
    // The row whose turn lies nearest to `turnDegrees` (0 when there are none).
    static int nearestRow(double turnDegrees, int rows);

    // The face looked at; the other face's pictures are kept for turning back.
    void setFace(Face face) { face_ = face; }
    Face face() const { return face_; }

    // The document's content changed: every picture is drawn again when next needed.
    void invalidate();
    // Only the covers are drawn again, which also puts the boxes alone back
    // into the renderer's list after another view filled it.
    void invalidateFront();
    // Whether the shown face's pictures are drawn for this size and selected
    // box, and the renderer's list holds that face's boxes.
    bool isReady(int size, float textScale, int curbox) const;
    // Draws what is not ready of the shown face: the text disc's side (cells
    // at textScale pixels per point), then the cover with that face's windows
    // cut out. Leaves the renderer's polyline list holding the boxes alone,
    // the shown face's live, as the cover without copies does, so hit testing
    // finds the shown face's boxes only.
    void build(LayerRenderer &renderer, const VolvelleDocument &document, int size, float textScale, int curbox);

    // One frame at `origin` (logical pixels): the text disc turned by
    // `turnDegrees` about the centre (clockwise on screen from the front,
    // the other way from the back), the cover over it, and the windows of
    // `outlinedColumns` outlined in red. Both pictures carry the device pixel
    // ratio they were drawn for.
    void paint(QPainter &painter, const QPoint &origin, double turnDegrees,
               const std::vector<int> &outlinedColumns = {}) const;

    // The shown face's text-disc side and cover.
    const QImage &textDisc() const { return shown().textDisc; }
    const QImage &front() const { return shown().cover; }
    void setDevicePixelRatio(qreal ratio);

private:
    struct FacePictures
    {
        QImage textDisc;
        QImage cover;
        std::vector<QPolygon> windows; // per column, in picture pixels; empty off this face
        float textScale = 0.0f;
        int curbox = -1;
        bool textReady = false;
        bool coverReady = false;
    };

    const FacePictures &shown() const { return faces_[size_t(face_)]; }
    FacePictures &shown() { return faces_[size_t(face_)]; }

    std::array<FacePictures, 2> faces_;
    Face face_ = Face::Front;
    // The face whose boxes the renderer's list last held, as this wheel left it.
    std::optional<Face> listFace_;
};
