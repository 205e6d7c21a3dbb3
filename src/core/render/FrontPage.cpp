#include "core/render/FrontPage.h"

#include "core/document/BoxPolylines.h"
#include "core/geometry/PolyLineList.h"
#include "core/geometry/TwoDConverter.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A row copy is drawn only once it has moved this far (in pixels) from the
// last copy drawn of its box; nearer ones would cover the same pixels.
constexpr double copySkipPixels = 0.5;

// Every how many rows a copy is drawn: turning by k rows moves a point at
// `reachPixels` from the centre by 2 r sin(k step / 2), and the first k that
// moves the box's farthest point half a pixel is the stride.
int copyStride(double reachPixels, int rows)
{
    const double step = 2.0 * M_PI / rows;
    if (!(reachPixels > copySkipPixels / 2) || 2.0 * reachPixels * std::sin(step / 2) >= copySkipPixels)
        return 1;
    const double angle = 2.0 * std::asin(copySkipPixels / (2.0 * reachPixels));
    return std::max(1, int(std::ceil(angle / step)));
}

// An oval outline covering exactly width x height pixels from its corner, the
// way the layers' measurements are meant (Qt's own rectangle would be one
// pixel larger on the right and the bottom).
void drawOvalOutline(QPainter &painter, int x, int y, int width, int height)
{
    painter.drawEllipse(QRect(x, y, width - 1, height - 1));
}

} // namespace

QImage BlankLayerPage(int size)
{
    if (size < 1)
        return QImage();
    QImage page(size, size, QImage::Format_RGB32);
    if (!page.isNull())
        page.fill(Qt::white);
    return page;
}

void DrawDiscOutline(QPainter &painter, int diameter, int centre)
{
    painter.setPen(Qt::black);
    drawOvalOutline(painter, 0, 0, diameter, diameter);
    drawOvalOutline(painter, centre - 2, centre - 2, 5, 5);
}

FrontPagePainter::FrontPagePainter(const PolyLineList &boxes, const QImage &backdrop, int rows,
                                   const std::atomic_bool *cancel, Face face)
    : boxes_(boxes)
    , backdrop_(backdrop)
    , rows_(rows)
    , cancel_(cancel)
    , face_(face)
{
}

void FrontPagePainter::drawDisc(QPainter &painter, int size) const
{
    if (!backdrop_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, size, size), backdrop_);
    }
    DrawDiscOutline(painter, size, size / 2);
}

QImage FrontPagePainter::page(int size, bool withCopies) const
{
    QImage page = BlankLayerPage(size);
    if (page.isNull())
        return page;
    QPainter painter(&page);
    drawDisc(painter, size);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    if (withCopies)
        drawBoxesWithCopies(painter, converter, 0, boxes_.nlines, page.rect());
    else
        boxes_.draw(painter, converter);
    return page;
}

void FrontPagePainter::drawBoxesWithCopies(QPainter &painter, const TwoDConverter &converter, int from, int to,
                                           const QRect &clip) const
{
    const int rows = rows_;
    const QPen entryPen = painter.pen();
    const QBrush entryBrush = painter.brush();
    const double pixelsPerUnit = double(converter.scale());
    // How near to and far from the disc's centre the clip reaches, in pixels.
    const QPointF centre(converter.xbase(), converter.ybase());
    double clipNearest = 0.0;
    double clipFarthest = 0.0;
    {
        const double dx = std::max({double(clip.left()) - centre.x(), 0.0, centre.x() - double(clip.right() + 1)});
        const double dy = std::max({double(clip.top()) - centre.y(), 0.0, centre.y() - double(clip.bottom() + 1)});
        clipNearest = std::hypot(dx, dy);
        const double fx = std::max(std::abs(double(clip.left()) - centre.x()), std::abs(double(clip.right() + 1) - centre.x()));
        const double fy = std::max(std::abs(double(clip.top()) - centre.y()), std::abs(double(clip.bottom() + 1) - centre.y()));
        clipFarthest = std::hypot(fx, fy);
    }
    float xs[5];
    float ys[5];
    QPoint pixels[5];
    for (int i = std::max(0, from); i < std::min(to, boxes_.nlines); ++i) {
        if (cancelled())
            return;
        const PolyLine &box = *boxes_.lines[size_t(i)];
        box.draw(painter, converter);
        const RowCopies copies(box, rows, face_);
        const int n = copies.pointCount();
        if (!box.hasfill || n == 0)
            continue;
        // Every copy stays between these distances from the centre; none
        // touches a clip that lies wholly nearer or farther.
        const double nearest = double(copies.nearestReach()) * pixelsPerUnit - 2.0;
        const double farthest = double(copies.farthestReach()) * pixelsPerUnit + 2.0;
        if (nearest > clipFarthest || farthest < clipNearest)
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(RowCopies::fill());
        const int stride = copyStride(double(copies.farthestReach()) * pixelsPerUnit, rows);
        for (int j = 1; j < rows; j += stride) {
            copies.outline(j, xs, ys);
            int left = INT_MAX;
            int right = INT_MIN;
            int top = INT_MAX;
            int bottom = INT_MIN;
            for (int p = 0; p < n; ++p) {
                int px = 0;
                int py = 0;
                converter.ConvertForOutput(xs[p], ys[p], px, py);
                pixels[p] = QPoint(px, py);
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
            if (right >= clip.left() && left <= clip.right() && bottom >= clip.top() && top <= clip.bottom())
                painter.drawPolygon(pixels, n);
        }
        painter.setPen(entryPen);
        painter.setBrush(entryBrush);
    }
}
