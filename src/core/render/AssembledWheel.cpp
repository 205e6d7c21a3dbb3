/*
 * Draws the assembled wheel on screen. For each face it caches a picture of the text disc and one
 * of the cover with its windows cut clear, then paints the text disc turned beneath the unturned
 * cover. build redraws only what invalidation, a new size, text scale or selected box has made
 * stale. listFace_ records which face's boxes the renderer's hit-test list holds, so isReady also
 * fails when that list belongs to the other face. The windows' pixel outlines are kept, so paint
 * can outline misfit columns in red.
 */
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
    // For example, row 2 of 8 gives 90 degrees.
    return 360.0 * double(row) / double(rows);
}

int AssembledWheel::nearestRow(double turnDegrees, int rows)
{
    if (rows <= 0 || !std::isfinite(turnDegrees))
        return 0;
    // For example, with 8 rows, a turn of 100 gives 100/45 = 2.22, rounded to row 2. A turn of -50
    // gives -1.11, rounded to -1, wrapped to row 7. A turn of 360 gives 8, wrapped to row 0.
    const double step = 360.0 / rows;
    const long nearest = std::lround(turnDegrees / step);
    // In C++, % keeps the dividend's sign, so a negative turn gives a negative remainder, which
    // the next line wraps.
    const long row = nearest % rows;
    return int(row < 0 ? row + rows : row);
}

void AssembledWheel::invalidate()
{
    for (FacePictures &pictures : faces_) {
        pictures.textReady = false;
        pictures.coverReady = false;
    }
    // Resetting the list face makes isReady false until build has refilled the hit-test list.
    listFace_.reset();
}

void AssembledWheel::invalidateFront()
{
    for (FacePictures &pictures : faces_)
        pictures.coverReady = false;
    // The text disc pictures are kept; only the covers are redrawn.
    listFace_.reset();
}

bool AssembledWheel::isReady(int size, float textScale, int curbox) const
{
    const FacePictures &pictures = shown();
    return pictures.textReady && pictures.coverReady && pictures.textDisc.width() == size
           && pictures.cover.width() == size && pictures.textScale == textScale && pictures.curbox == curbox
           && listFace_ == face_;
}

void AssembledWheel::build(LayerRenderer &renderer, const VolvelleDocument &document, int size, float textScale,
                           int curbox)
{
    FacePictures &pictures = shown();
    // The ratio is read from the old cover before it is replaced (1.0 on the first build), and it
    // is applied again to every picture at the end.
    const qreal ratio = pictures.cover.isNull() ? 1.0 : pictures.cover.devicePixelRatio();
    if (!pictures.textReady || pictures.textDisc.width() != size || pictures.textScale != textScale) {
        // Only a new size or text scale rebuilds the text disc; a change of selected box alone
        // does not.
        pictures.textDisc = renderer.CreateTextPage(size, textScale, curbox, face_);
        pictures.textScale = textScale;
        pictures.textReady = true;
        listFace_ = face_; // the text page leaves the face's boxes in the list too
    }
    if (pictures.coverReady && pictures.cover.width() == size && pictures.curbox == curbox) {
        // Turned back to a face already drawn: only the hit-test list follows.
        if (listFace_ != face_)
            renderer.CreateBoxList(curbox, face_);
        listFace_ = face_;
        return;
    }

    // An image with an alpha channel is needed so the Clear composition below can make the windows
    // transparent.
    pictures.cover =
        renderer.CreateFrontPage(size, false, curbox, face_).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    listFace_ = face_;
    pictures.curbox = curbox;
    pictures.coverReady = true;
    pictures.windows.clear();
    if (pictures.cover.isNull())
        return;

    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    const PolyLineList &list = renderer.currentList();
    // Capped by the box count, so box(i) stays in range.
    const int columns = std::min(document.columns(), int(document.boxes().size()));
    // Indexed by column. A column whose box is on the other face, or has no polyline in the list,
    // keeps an empty polygon.
    pictures.windows.resize(size_t(columns));
    for (int i = 0; i < columns; ++i) {
        const Box &box = document.box(i);
        const int k = box.boxpolylinenumber;
        if (box.face == face_ && k >= 0 && k < list.nlines)
            pictures.windows[size_t(i)] = pixelPolygon(*list.lines[size_t(k)], converter);
    }

    QPainter painter(&pictures.cover);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Clear wipes each window to transparent, so the text disc beneath shows through.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QPolygon &window : pictures.windows)
        painter.drawPolygon(window);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    // Edges are drawn after all the holes, so no clearing cuts into them. The selected box is
    // drawn 2 px wide in the highlight colour.
    for (int i = 0; i < columns; ++i) {
        const QPolygon &window = pictures.windows[size_t(i)];
        if (window.isEmpty())
            continue;
        const bool selected = i == curbox;
        painter.setPen(QPen(selected ? renderer.highlight() : windowEdge, selected ? 2 : 1));
        painter.drawPolygon(window);
    }
    painter.end();
    setDevicePixelRatio(ratio);
}

void AssembledWheel::setDevicePixelRatio(qreal ratio)
{
    for (FacePictures &pictures : faces_) {
        if (!pictures.textDisc.isNull())
            pictures.textDisc.setDevicePixelRatio(ratio);
        if (!pictures.cover.isNull())
            pictures.cover.setDevicePixelRatio(ratio);
    }
}

void AssembledWheel::paint(QPainter &painter, const QPoint &origin, double turnDegrees,
                           const std::vector<int> &outlinedColumns) const
{
    const FacePictures &pictures = shown();
    if (pictures.textDisc.isNull() || pictures.cover.isNull())
        return;
    const qreal ratio = pictures.cover.devicePixelRatio();
    // The size is in device-independent pixels, while the stored windows are in image pixels.
    const qreal size = pictures.cover.width() / ratio;
    const QPointF centre = QPointF(origin) + QPointF(size / 2.0, size / 2.0);

    painter.save();
    // The clip keeps the rotated disc's corners inside the wheel's square.
    painter.setClipRect(QRectF(QPointF(origin), QSizeF(size, size)));
    painter.translate(centre);
    // The disc is rotated about the square's centre, its direction set by RowTurnSign for the face
    // shown.
    painter.rotate(RowTurnSign(face_) * turnDegrees);
    painter.translate(-size / 2.0, -size / 2.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(0, 0), pictures.textDisc);
    painter.restore();

    // The cover is drawn unturned on top, and its cleared windows show the turned disc.
    painter.drawImage(origin, pictures.cover);

    if (outlinedColumns.empty())
        return;
    painter.save();
    painter.translate(origin);
    // Scaled back to image pixels, where the windows were recorded. The pen width is multiplied by
    // the ratio so it stays 2 device-independent pixels.
    painter.scale(1.0 / ratio, 1.0 / ratio);
    painter.setPen(QPen(misfitEdge, 2.0 * ratio));
    painter.setBrush(Qt::NoBrush);
    // Columns out of range or without a window on this face are skipped.
    for (int column : outlinedColumns)
        if (column >= 0 && column < int(pictures.windows.size()) && !pictures.windows[size_t(column)].isEmpty())
            painter.drawPolygon(pictures.windows[size_t(column)]);
    painter.restore();
}
