#pragma once

#include "core/document/Disc.h"
#include "core/geometry/PolyLineList.h"
#include "core/render/CellCanvas.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QTransform>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class FrontPageCache;
class PictureCache;
class QPainter;
class TextPageCache;
class VolvelleDocument;

// Renders the square layers of one document: each face's cover and the side
// of the text disc its windows show, each as seen from that face. The canvas, the export, the
// clipboard and printing all call these with different sizes. Each render
// rebuilds the box polylines (one per box: row copies are worked out as they
// are drawn); the list of the last render stays here for the canvas's hit
// testing, and the placeholder picture is made once and kept. The last front
// picture with copies is kept too, so that a new selection or a drag redraws
// only what changed.
class LayerRenderer
{
public:
    explicit LayerRenderer(VolvelleDocument &document);
    // With a given highlight colour; safe to construct off the GUI thread.
    LayerRenderer(VolvelleDocument &document, const QColor &highlight);
    ~LayerRenderer();

    // The front disc: backdrop, outline, pivot mark and boxes (with a light
    // grey copy of each box for every further row when asked).
    // The back cover has no backdrop, and its copies turn the other way.
    QImage CreateFrontPage(int size, bool includeCopies, int curbox, Face face = Face::Front);
    // The turning disc: every row's cell written (or pictured) in its copy of
    // each box. Text sizes are points at 72 per inch, times textScale. The
    // page is painted on one of Qt's global pool threads while the caller
    // waits (GetNamedPicture is called there too), because Qt draws turned
    // pictures far more cheaply from such a thread.
    // The back face's columns are drawn on the text disc's other side, seen
    // from the back.
    QImage CreateTextPage(int size, float textScale, int curbox, Face face = Face::Front);

    // The made layers, for printing and cutting. Coordinates are the layer's
    // pixels, a square of `size`; the disc outline, the pivot and the windows
    // are cut lines (see CutOutlines) and are not drawn here. The front is its
    // backdrop only: its windows are holes, never filled or highlighted. The
    // text layer is every row's cells, text kept as text unless `outlines`,
    // their margins scaled with the text so lines break as they do at 72 per
    // inch.
    void PaintMadeFront(QPainter &painter, int size, Face face = Face::Front);
    // The made text layer as a picture, drawn as CreateTextPage draws (the
    // same speed and pixels) but without the outline and pivot, and with the
    // margins of PaintMadeText.
    QImage CreateMadeTextPicture(int size, float textScale, Face face = Face::Front);
    void PaintMadeText(CellCanvas &canvas, int size, float textScale, bool outlines, Face face = Face::Front);

    // The picture a picture-mode cell names, or the framed "?" placeholder.
    QImage GetNamedPicture(const QString &name);

    const PolyLineList &currentList() const { return currentList_; }
    // Rebuilds the list as drawing `face`'s cover would, without drawing it.
    void CreateBoxList(int curbox, Face face);

    // A flag another thread may set to stop a drawing; it is looked at between
    // cells and boxes, and a stopped drawing gives a null picture.
    void setCancelFlag(const std::atomic_bool *flag) { cancel_ = flag; }

    // The fill of the selected box; the platform's selection colour by default.
    void setHighlight(const QColor &colour) { highlight_ = colour; }
    QColor highlight() const { return highlight_; }

private:
    // The pictures of one drawing, read once each and shared by its threads.
    std::unique_ptr<PictureCache> pictureCacheForOneDrawing();

    // White, then the outline, pivot and every row's cells that reach
    // `area` (page pixels), on an image that holds the page's rows from `top`
    // down; `made` as CreateMadeTextPicture.
    void paintTextArea(QImage &image, int size, int top, const QRect &area, float textScale, bool made, Face face,
                       PictureCache &pictures);
    // The text picture, drawn again only where cells changed since the last
    // one when nothing else did.
    QImage textPage(int size, float textScale, int curbox, bool made, Face face);
    // The page pixels that the given cells (QPoint(column, row)) cover.
    std::vector<QRect> changedCellAreas(int size, const std::vector<QPoint> &cells, Face face);
    // Calls column(index, box, width, height) for each column of `face` whose cells can
    // be drawn (false skips it), then cell(row, text, place) for each row's
    // cell that may show on a page of `size`, place turning the cell's own
    // coordinates into the page's. With `skipHidden`, rows whose cells could
    // show only as slivers too thin to see are left out; with a non-null
    // `area`, only cells that may reach it.
    template <typename Column, typename Cell>
    void forEachCell(int size, bool skipHidden, const QRectF &area, Face face, Column &&column, Cell &&cell);

    VolvelleDocument &document_;
    PolyLineList currentList_;
    QImage errorPicture_;
    QColor highlight_;
    const std::atomic_bool *cancel_ = nullptr;
    // The canvas's last cover picture with copies and the last text picture, a face each.
    std::array<std::unique_ptr<FrontPageCache>, 2> frontCache_;
    std::array<std::unique_ptr<TextPageCache>, 2> textCache_;

    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }
};
