#pragma once

#include "core/render/LayerRenderer.h"

#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <memory>
#include <vector>

// Where a made page is drawn, in millimetres from the page's top left corner.
// Printed parts are drawn on the painter begin() returns; cut lines are kept
// apart, since an SVG puts them on a layer of their own.
class PageTarget
{
public:
    virtual ~PageTarget() = default;
    // A painter whose coordinates `local` maps into the page's millimetres.
    virtual QPainter &begin(const QTransform &local) = 0;
    virtual void end() = 0;
    // Cells of a text layer whose pixels `layer` maps into millimetres.
    virtual CellCanvas &beginCells(const QTransform &layer) = 0;
    virtual void endCells() = 0;
    // A closed cut line in millimetres, `widthMm` wide.
    virtual void cut(const QPainterPath &path, double widthMm) = 0;
};

// One painter that clips: a picture, a PDF writer, a printer. `toDevice`
// maps millimetres to the device; cut lines are drawn with `cutPen` (whose
// width is in millimetres; 0 is one device pixel) after everything else of
// the page.
class PainterPageTarget : public PageTarget
{
public:
    PainterPageTarget(QPainter &painter, const QTransform &toDevice, const QPen &cutPen);
    QPainter &begin(const QTransform &local) override;
    void end() override;
    CellCanvas &beginCells(const QTransform &layer) override;
    void endCells() override;
    void cut(const QPainterPath &path, double widthMm) override;

private:
    QPainter &painter_;
    QTransform toDevice_;
    QPen cutPen_;
    std::unique_ptr<ClippingCellCanvas> cells_;
};

// An SVG built from Qt's SVG generator. Each part is drawn by a generator of
// its own and its body kept in order; the generator writes no clipping, so
// every cell's part is wrapped in a clip path of its own here. Cut lines are
// written as paths of the "Cut" layer, stroked in `cutColour`.
class SvgPageTarget : public PageTarget, private CellCanvas
{
public:
    explicit SvgPageTarget(const QColor &cutColour = QColor(255, 0, 0));
    ~SvgPageTarget() override;
    // Pages are stacked: what follows is drawn this far down.
    void setPageOffset(double topMm) { offset_ = QTransform::fromTranslate(0, topMm); }
    // A page, in millimetres of the whole drawing. The first is the SVG's own
    // size; every page is named to Inkscape, which shows each as a page.
    void addPage(const QRectF &pageMm) { pages_.push_back(pageMm); }

    QPainter &begin(const QTransform &local) override;
    void end() override;
    CellCanvas &beginCells(const QTransform &layer) override;
    void endCells() override;
    void cut(const QPainterPath &path, double widthMm) override;

    // The whole SVG, the first page's size, with a viewBox in millimetres.
    QByteArray document() const;

private:
    QPainter &beginCell(const QTransform &place, const QSize &cell) override;
    void endCell() override;

    class Part;
    std::unique_ptr<Part> part_;
    QTransform offset_;
    QTransform cellLayer_;
    QString clip_;
    QByteArray defs_;
    QByteArray print_;
    QByteArray cuts_;
    int clips_ = 0;
    QColor cutColour_;
    std::vector<QRectF> pages_;
};

// SVG path data for a path: M, L, C and Z, numbers as the SVG needs them.
QString SvgPathData(const QPainterPath &path);
