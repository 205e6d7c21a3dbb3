#include "core/render/AssembledWheel.h"

#include "core/document/VolvelleDocument.h"
#include "core/geometry/TwoDConverter.h"
#include "core/render/LayerRenderer.h"

#include <QPainter>
#include <cmath>

namespace {

const QColor windowEdge(0, 0, 0);
const QColor misfitEdge(220, 0, 0);

QPolygon pixelPolygon(const PolyLine &line, const TwoDConverter &converter)
{
    QPolygon polygon;
    for (int i = 0; i < line.npoints; ++i) {
        int px = 0;
        int py = 0;
        converter.ConvertForOutput(line.xpoints[size_t(i)], line.ypoints[size_t(i)], px, py);
        polygon.append(QPoint(px, py));
    }
    return polygon;
}

} // namespace

double AssembledWheel::rowTurn(int row, int rows)
{
    if (rows <= 0)
        return 0.0;
    return 360.0 * double(row) / double(rows);
}

int AssembledWheel::nearestRow(double turnDegrees, int rows)
{
    if (rows <= 0 || !std::isfinite(turnDegrees))
        return 0;
    const double step = 360.0 / rows;
    const long nearest = std::lround(turnDegrees / step);
    const long row = nearest % rows;
    return int(row < 0 ? row + rows : row);
}

void AssembledWheel::invalidate()
{
    textReady_ = false;
    frontReady_ = false;
}

bool AssembledWheel::isReady(int size, float textScale, int curbox) const
{
    return textReady_ && frontReady_ && textDisc_.width() == size && front_.width() == size
           && textScale_ == textScale && curbox_ == curbox;
}

void AssembledWheel::build(LayerRenderer &renderer, const VolvelleDocument &document, int size, float textScale,
                           int curbox)
{
    const qreal ratio = front_.isNull() ? 1.0 : front_.devicePixelRatio();
    if (!textReady_ || textDisc_.width() != size || textScale_ != textScale) {
        textDisc_ = renderer.CreateTextPage(size, textScale, curbox);
        textScale_ = textScale;
        textReady_ = true;
    }
    if (frontReady_ && front_.width() == size && curbox_ == curbox)
        return;

    front_ = renderer.CreateFrontPage(size, false, curbox).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    curbox_ = curbox;
    frontReady_ = true;
    windows_.clear();
    if (front_.isNull())
        return;

    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    const PolyLineList &list = renderer.currentList();
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    windows_.resize(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        const int k = document.box(i).boxpolylinenumber;
        if (k >= 0 && k < list.nlines)
            windows_[size_t(i)] = pixelPolygon(*list.lines[size_t(k)], converter);
    }

    QPainter painter(&front_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QPolygon &window : windows_)
        painter.drawPolygon(window);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < columns; ++i) {
        const bool selected = i == curbox;
        painter.setPen(QPen(selected ? renderer.highlight() : windowEdge, selected ? 2 : 1));
        painter.drawPolygon(windows_[size_t(i)]);
    }
    painter.end();
    setDevicePixelRatio(ratio);
}

void AssembledWheel::setDevicePixelRatio(qreal ratio)
{
    textDisc_.setDevicePixelRatio(ratio);
    front_.setDevicePixelRatio(ratio);
}

void AssembledWheel::paint(QPainter &painter, const QPoint &origin, double turnDegrees,
                           const std::vector<int> &outlinedColumns) const
{
    if (textDisc_.isNull() || front_.isNull())
        return;
    const qreal ratio = front_.devicePixelRatio();
    const qreal size = front_.width() / ratio;
    const QPointF centre = QPointF(origin) + QPointF(size / 2.0, size / 2.0);

    painter.save();
    painter.setClipRect(QRectF(QPointF(origin), QSizeF(size, size)));
    painter.translate(centre);
    painter.rotate(turnDegrees);
    painter.translate(-size / 2.0, -size / 2.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), textDisc_);
    painter.restore();

    painter.drawImage(origin, front_);

    if (outlinedColumns.empty())
        return;
    painter.save();
    painter.translate(origin);
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.setPen(QPen(misfitEdge, 2.0 * ratio));
    painter.setBrush(Qt::NoBrush);
    for (int column : outlinedColumns)
        if (column >= 0 && column < int(windows_.size()))
            painter.drawPolygon(windows_[size_t(column)]);
    painter.restore();
}
