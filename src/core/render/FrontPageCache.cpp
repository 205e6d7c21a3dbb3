/*
 * Keeps the last front picture with row copies, plus how each box looked in it, and on each call
 * compares the new boxes with those looks to pick the cheapest redraw. If only fills changed, the
 * old picture is redrawn within each recoloured box's bounds. If exactly one box moved, two cached
 * layers (what lies under it, and a transparent picture of what lies over it) are reused or
 * rebuilt, and only that box is drawn between them. Anything else redraws the whole page. A
 * cancelled drawing clears the whole cache.
 */
#include "core/render/FrontPageCache.h"

#include "core/geometry/PolyLineList.h"
#include "core/geometry/TwoDConverter.h"
#include "core/render/FrontPage.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

using BoxLook = FrontPageCache::BoxLook;

std::vector<BoxLook> looksOf(const PolyLineList &list)
{
    std::vector<BoxLook> looks(size_t(std::max(0, list.nlines)));
    for (int i = 0; i < list.nlines; ++i) {
        const PolyLine &line = *list.lines[size_t(i)];
        BoxLook &look = looks[size_t(i)];
        // At most five points are kept, because `xs` and `ys` hold five; the unused slots stay
        // zero from value-initialisation, which `sameOutline` relies on.
        look.count = std::min(line.npoints, 5);
        std::copy_n(line.xpoints.begin(), look.count, look.xs);
        std::copy_n(line.ypoints.begin(), look.count, look.ys);
        // An unfilled box records fill 0, so changing its colour alone never counts as a change.
        look.fill = line.hasfill ? line.fill.rgba() : 0;
        look.shown = line.hasfill || line.hasstroke;
    }
    return looks;
}

// The pixels a box covers, outline included, with a pixel to spare.
QRect pixelBounds(const BoxLook &look, const TwoDConverter &converter)
{
    QRect bounds;
    for (int p = 0; p < look.count; ++p) {
        int px = 0;
        int py = 0;
        converter.ConvertForOutput(look.xs[p], look.ys[p], px, py);
        bounds = bounds.united(QRect(px, py, 1, 1));
    }
    // Two pixels are added on each side to cover the stroke and any rounding of the converted
    // corners.
    return bounds.adjusted(-2, -2, 2, 2);
}

} // namespace

bool FrontPageCache::BoxLook::sameOutline(const BoxLook &other) const
{
    // Compares all five slots bit by bit, unused ones included, so 0.0 and -0.0 count as
    // different.
    return count == other.count && std::memcmp(xs, other.xs, sizeof xs) == 0
           && std::memcmp(ys, other.ys, sizeof ys) == 0;
}

QImage FrontPageCache::page(const FrontPagePainter &painter, const PolyLineList &boxes, int size, qint64 backdropKey)
{
    const int rows = painter.rows();
    std::vector<BoxLook> looks = looksOf(boxes);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);

    // Any change in size, rows, backdrop or box count means no cached picture can be reused.
    const bool sameScene = !page_.isNull() && page_.size() == QSize(size, size) && rows_ == rows
                           && backdropKey_ == backdropKey && looks_.size() == looks.size();
    // The cached layers depend on the same scene, so they are dropped along with it.
    if (!sameScene)
        layersFor_ = -1;
    std::vector<int> moved;
    std::vector<int> recoloured;
    for (size_t i = 0; sameScene && i < looks.size(); ++i) {
        // A window that appears or goes takes its copies with it, so it is
        // drawn again as a moved one is, not recoloured in place.
        if (!looks[i].sameOutline(looks_[i]) || looks[i].shown != looks_[i].shown)
            moved.push_back(int(i));
        else if (looks[i].fill != looks_[i].fill)
            recoloured.push_back(int(i));
    }

    QImage page;
    if (sameScene && moved.empty()) {
        // Only fills changed: each such box, and all drawn after it, again within its bounds.
        page = page_;
        QPainter onPage(&page);
        onPage.setPen(Qt::black);
        // Each recoloured box and every box after it is redrawn, clipped to its bounds, so boxes
        // stacked over it stay on top.
        for (const int i : recoloured) {
            const QRect clip = pixelBounds(looks[size_t(i)], converter).intersected(page.rect());
            onPage.setClipRect(clip);
            painter.drawBoxesWithCopies(onPage, converter, i, boxes.nlines, clip);
        }
    } else if (sameScene && moved.size() == 1 && recoloured.empty()) {
        const int b = moved.front();
        // The layers are reused only if they were built for this same moved box and every other
        // box still looks as it did when they were built.
        bool layersHold = layersFor_ == b && layerLooks_.size() == looks.size();
        for (size_t i = 0; layersHold && i < looks.size(); ++i)
            layersHold = int(i) == b
                         || (looks[i].sameOutline(layerLooks_[i]) && looks[i].fill == layerLooks_[i].fill
                             && looks[i].shown == layerLooks_[i].shown);
        if (!layersHold) {
            under_ = BlankLayerPage(size);
            QPainter under(&under_);
            painter.drawDisc(under, size);
            painter.drawBoxesWithCopies(under, converter, 0, b, under_.rect());
            under.end();
            over_ = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
            over_.fill(Qt::transparent);
            QPainter over(&over_);
            over.setPen(Qt::black);
            painter.drawBoxesWithCopies(over, converter, b + 1, boxes.nlines, over_.rect());
            over.end();
            layersFor_ = b;
            layerLooks_ = looks;
        }
        // Copied so that painting the moved box leaves `under_` as it was for the next drag step.
        page = under_.copy();
        QPainter onPage(&page);
        onPage.setPen(Qt::black);
        painter.drawBoxesWithCopies(onPage, converter, b, b + 1, page.rect());
        onPage.drawImage(0, 0, over_);
    } else {
        page = painter.page(size, true);
    }
    if (painter.cancelled() || page.isNull()) {
        *this = FrontPageCache();
        return QImage();
    }
    page_ = page;
    rows_ = rows;
    backdropKey_ = backdropKey;
    looks_ = std::move(looks);
    return page;
}
