#pragma once

#include <QImage>
#include <QtGlobal>
#include <QRgb>
#include <vector>

class FrontPagePainter;
class PolyLineList;

// The canvas's last front picture with row copies and what it was drawn from,
// so the next one redraws only what changed where that is cheaper: a box
// recoloured (a new selection) is redrawn within its own bounds, and while
// one box moves (a drag) what lies under and over it is kept as two pictures.
class FrontPageCache
{
public:
    // The front page of `boxes` with copies, drawn through `painter` (which
    // draws the same boxes); a null picture when the drawing was cancelled.
    QImage page(const FrontPagePainter &painter, const PolyLineList &boxes, int size, qint64 backdropKey);

    // How a box looked in a picture: its outline's points, its fill, and
    // whether it was drawn at all (a window on the other face is not, nor
    // are its row copies).
    struct BoxLook
    {
        int count = 0;
        float xs[5] = {};
        float ys[5] = {};
        QRgb fill = 0;
        bool shown = true;

        bool sameOutline(const BoxLook &other) const;
    };

private:
    QImage page_;
    int rows_ = 0;
    qint64 backdropKey_ = 0;
    std::vector<BoxLook> looks_;

    // While one box is dragged: everything under it, and everything over it
    // on a transparent picture, as `layerLooks_` had the other boxes.
    int layersFor_ = -1;
    QImage under_;
    QImage over_;
    std::vector<BoxLook> layerLooks_;
};
