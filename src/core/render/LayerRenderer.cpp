#include "core/render/LayerRenderer.h"

#include "core/document/BoxPolylines.h"
#include "core/document/VolvelleDocument.h"
#include "core/render/BandPainting.h"
#include "core/render/CellPicture.h"
#include "core/render/FrontPage.h"
#include "core/render/FrontPageCache.h"
#include "core/render/NamedPictures.h"
#include "core/render/PictureCache.h"
#include "core/render/TextPageCache.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Used when there is no GUI application to ask for its selection colour.
const QColor fallbackHighlight(48, 140, 198);

// A cell edge beyond twice the disc's diameter (a box four times the disc)
// is a runaway drag; no picture that size is made.
constexpr float largestCellInDiameters = 2.0f;
constexpr float largestImageEdge = 32767.0f;
constexpr double cellMarginPixels = 3.0;
// The finest a picture in a cell of a made wheel is printed.
constexpr double pictureDotsPerInch = 300.0;
// Glyphs up to this many pixels are rendered once and kept by Qt.
constexpr int largestCachedGlyph = 256;

// A row's cell on a text picture is covered by the next row's cell but for a
// sliver as wide as the turn between them moves it. Where that is below this
// many pixels, only every how-many-th row is drawn so that the slivers drawn
// are this wide: the rows left out could show only as slivers thinner than
// that, which the drawn ones take the place of. The last row, which lies on
// top, is always drawn.
constexpr double hiddenSliverPixels = 2.0;

int hiddenRowStride(double reachPixels, int rows)
{
    const double moved = 2.0 * reachPixels * std::sin(M_PI / rows);
    if (!(moved > 0.0) || moved >= hiddenSliverPixels)
        return 1;
    return std::max(1, int(std::min(double(rows), std::floor(hiddenSliverPixels / moved))));
}

QColor defaultHighlight()
{
    if (CanUseFonts()) // a GUI application, so it has a palette
        return QGuiApplication::palette().color(QPalette::Highlight);
    return fallbackHighlight;
}

// Whether a turned cell centred at (x, y) can touch the page; reach is at
// least half the cell's diagonal.
bool cellMayShow(double x, double y, double reach, int size)
{
    return std::isfinite(x) && std::isfinite(y) && x > -reach && y > -reach && x < size + reach
           && y < size + reach;
}

// Qt's raster engine keeps rendered glyphs only up to 64 pixels and draws
// larger ones as outlines every time, which made the text of a print picture
// (12 points at 7.6 pixels a point) cost over a second. The limit is read once,
// on the first text drawn, so it is raised before any renderer draws; a value
// the user set is kept.
void raiseGlyphCacheLimit()
{
    static const bool raised = [] {
        if (!qEnvironmentVariableIsSet("QT_MAX_CACHED_GLYPH_SIZE"))
            qputenv("QT_MAX_CACHED_GLYPH_SIZE", QByteArray::number(largestCachedGlyph));
        return true;
    }();
    Q_UNUSED(raised);
}

} // namespace

LayerRenderer::LayerRenderer(VolvelleDocument &document)
    : LayerRenderer(document, defaultHighlight())
{
}

LayerRenderer::LayerRenderer(VolvelleDocument &document, const QColor &highlight)
    : document_(document)
    , highlight_(highlight)
{
    for (std::unique_ptr<FrontPageCache> &cache : frontCache_)
        cache = std::make_unique<FrontPageCache>();
    for (std::unique_ptr<TextPageCache> &cache : textCache_)
        cache = std::make_unique<TextPageCache>(document);
    raiseGlyphCacheLimit();
}

LayerRenderer::~LayerRenderer() = default;

QImage LayerRenderer::CreateFrontPage(int size, bool includeCopies, int curbox, Face face)
{
    static const QImage noBackdrop;
    CreatePolylineList(document_, curbox, highlight_, currentList_, face);
    // The backdrop is the front cover's picture.
    const QImage &backdrop = face == Face::Front ? document_.backimage() : noBackdrop;
    const FrontPagePainter painter(currentList_, backdrop, document_.rows(), cancel_, face);
    if (includeCopies && document_.rows() > 1)
        return frontCache_[size_t(face)]->page(painter, currentList_, size, backdrop.cacheKey());
    const QImage page = painter.page(size, false);
    if (cancelled())
        return QImage();
    return page;
}

void LayerRenderer::CreateBoxList(int curbox, Face face)
{
    CreatePolylineList(document_, curbox, highlight_, currentList_, face);
}

QImage LayerRenderer::CreateTextPage(int size, float textScale, int curbox, Face face)
{
    return textPage(size, textScale, curbox, false, face);
}

QImage LayerRenderer::CreateMadeTextPicture(int size, float textScale, Face face)
{
    return textPage(size, textScale, -1, true, face);
}

QImage LayerRenderer::textPage(int size, float textScale, int curbox, bool made, Face face)
{
    CreatePolylineList(document_, curbox, highlight_, currentList_, face);
    TextPageCache &last = *textCache_[size_t(face)];
    const bool sameScene = last.holds(size, textScale, made);
    if (sameScene && last.changedCells().empty())
        return last.page();

    // A placeholder made before the bands start, so they only read it.
    for (const Box &box : document_.boxes()) {
        if (box.boxpictureflag && errorPicture_.isNull())
            errorPicture_ = MakePlaceholderPicture();
    }
    const std::unique_ptr<PictureCache> pictures = pictureCacheForOneDrawing();
    QImage page;
    if (sameScene) {
        // Only some cells' text changed: what lies around each is drawn again.
        page = last.page();
        for (const QRect &area : changedCellAreas(size, last.changedCells(), face))
            paintTextArea(page, size, 0, area, textScale, made, face, *pictures);
    } else {
        page = BlankLayerPage(size);
        if (page.isNull())
            return page;
        const int bands = BandsFor(size);
        uchar *bits = page.bits();
        PaintInBands(bands, cancel_ != nullptr, [&](int band) {
            const int top = size * band / bands;
            const int bottom = size * (band + 1) / bands;
            QImage part(bits + qsizetype(top) * page.bytesPerLine(), size, bottom - top, page.bytesPerLine(),
                        page.format());
            paintTextArea(part, size, top, QRect(0, top, size, bottom - top), textScale, made, face, *pictures);
        });
    }
    if (cancelled()) {
        last.forget();
        return QImage();
    }
    last.keep(page, size, textScale, made);
    return page;
}

std::vector<QRect> LayerRenderer::changedCellAreas(int size, const std::vector<QPoint> &cells, Face face)
{
    std::vector<QRect> areas;
    const QRect pageArea(0, 0, size, size);
    for (const QPoint &changed : cells) {
        QRectF cellArea;
        forEachCell(
            size, false, QRectF(), face,
            [&](int column, const Box &, int width, int height) {
                cellArea = QRectF(0, 0, width, height);
                return column == changed.x();
            },
            [&](int row, const QString &, const QTransform &place) {
                if (row == changed.y())
                    areas.push_back(place.mapRect(cellArea).toAlignedRect().adjusted(-2, -2, 2, 2) & pageArea);
            });
    }
    return areas;
}

template <typename Column, typename Cell>
void LayerRenderer::forEachCell(int size, bool skipHidden, const QRectF &area, Face face, Column &&column,
                                Cell &&cell)
{
    const int rows = document_.rows();
    if (rows == 0)
        return;
    const int r = size / 2;
    const float step = static_cast<float>(RowTurnSign(face) * 2.0 * M_PI / rows);
    const float radius = static_cast<float>(r);
    const float largestCellEdge = std::min(largestImageEdge, largestCellInDiameters * 2.0f * radius);

    const int columns = std::min(document_.columns(), static_cast<int>(document_.boxes().size()));
    for (int i = 0; i < columns; ++i) {
        const Box &box = document_.box(i);
        if (box.face != face)
            continue;
        const float w = radius * box.boxdx;
        const float h = radius * box.boxdy;
        // Too small for a picture of its own (tiny, zero or negative extents), or absurdly large.
        if (!(w >= 1.0f && h >= 1.0f && w <= largestCellEdge && h <= largestCellEdge))
            continue;
        const int cellWidth = static_cast<int>(w);
        const int cellHeight = static_cast<int>(h);
        if (!column(i, box, cellWidth, cellHeight))
            continue;
        const double reach = double(cellWidth) + double(cellHeight);

        const int k = box.boxpolylinenumber;
        if (k < 0 || k >= currentList_.nlines)
            continue;
        const PolyLine &line = *currentList_.lines[size_t(k)];
        if (line.npoints < 3)
            continue;
        const RowCopies copies(line, rows, face);
        const int stride = skipHidden ? hiddenRowStride(double(copies.farthestReach()) * double(radius), rows) : 1;
        float xs[5];
        float ys[5];
        float a = 0.0f;
        for (int j = 0; j < rows; ++j, a += step) {
            if (stride > 1 && j % stride != 0 && j != rows - 1)
                continue;
            if (cancelled())
                return;
            if (j == 0) {
                std::copy_n(line.xpoints.begin(), 3, xs);
                std::copy_n(line.ypoints.begin(), 3, ys);
            } else {
                copies.outline(j, xs, ys);
            }
            // The centre is the midpoint of opposite corners 0 and 2.
            const float mx = (xs[0] + xs[2]) * 0.5f;
            const float my = (ys[0] + ys[2]) * 0.5f;
            const float cx = mx * radius + radius;
            const float cy = my * radius + radius;
            const double x = cx;
            const double y = double(size) - double(cy);
            const float theta = a + box.boxorientation;
            if (!cellMayShow(x, y, reach, size) || !std::isfinite(theta))
                continue;
            if (!area.isNull()
                && (x + reach < area.left() || x - reach > area.right() || y + reach < area.top()
                    || y - reach > area.bottom()))
                continue;

            // Turned counter-clockwise on the page, which is -theta with y down.
            QTransform place = QTransform::fromTranslate(std::trunc(x), std::trunc(y));
            place.rotateRadians(-double(theta));
            place.translate(-cellWidth / 2, -cellHeight / 2);
            cell(j, document_.cell(j, i), place);
        }
    }
}

std::unique_ptr<PictureCache> LayerRenderer::pictureCacheForOneDrawing()
{
    return std::make_unique<PictureCache>([this](const QString &name) { return GetNamedPicture(name); });
}

void LayerRenderer::paintTextArea(QImage &image, int size, int top, const QRect &area, float textScale, bool made,
                                  Face face, PictureCache &pictures)
{
    const int r = size / 2;
    const QTransform shift = QTransform::fromTranslate(0, -top);
    QPainter painter(&image);
    painter.setTransform(shift);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    if (!made)
        DrawDiscOutline(painter, 2 * r, r);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const bool canWrite = CanUseFonts();
    std::unique_ptr<CellPicture> cell;
    bool showsPictures = false;
    QRectF cellArea;
    // The area's own pixels (a cell's edge pixel may take a little of its neighbour).
    const QRectF drawnArea = QRectF(area).adjusted(-1.0, -1.0, 1.0, 1.0);
    forEachCell(
        size, true, drawnArea, face,
        [&](int, const Box &box, int width, int height) {
            cell = made ? std::make_unique<CellPicture>(width, height, cellMarginPixels * double(textScale))
                        : std::make_unique<CellPicture>(width, height);
            if (!cell->isValid())
                return false;
            showsPictures = box.boxpictureflag;
            if (canWrite && !showsPictures)
                cell->setFont(CellFont(box.boxtextfont, box.boxtextsize, textScale));
            cellArea = QRectF(0, 0, width, height);
            return true;
        },
        [&](int, const QString &text, const QTransform &place) {
            if (!place.mapRect(cellArea).intersects(drawnArea))
                return; // wholly off the area: nothing of it would show
            if (showsPictures)
                cell->showPicture(pictures.get(text));
            else
                cell->showText(text);
            painter.setTransform(place * shift);
            painter.drawImage(QPoint(0, 0), cell->image());
        });
}

void LayerRenderer::PaintMadeFront(QPainter &painter, int size, Face face)
{
    const QImage &backdrop = document_.backimage();
    if (face != Face::Front || backdrop.isNull() || size < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, size, size), backdrop, QRectF(backdrop.rect()));
    painter.restore();
}

void LayerRenderer::PaintMadeText(CellCanvas &canvas, int size, float textScale, bool outlines, Face face)
{
    if (size < 1)
        return;
    CreatePolylineList(document_, -1, highlight_, currentList_, face);
    const bool canWrite = CanUseFonts();
    std::unique_ptr<CellTextPainter> textPainter;
    QSize cellSize;
    bool pictures = false;
    const std::unique_ptr<PictureCache> pictureCache = pictureCacheForOneDrawing();
    // A picture larger than its cell needs at print resolution is drawn
    // scaled down, once per name and column: vector outputs embed every
    // picture they draw, and a photograph drawn into many small cells would
    // otherwise be embedded whole each time.
    QSize mostPicturePixels;
    QHash<QString, QImage> scaledPictures;
    forEachCell(
        size, false, QRectF(), face,
        [&](int, const Box &box, int width, int height) {
            cellSize = QSize(width, height);
            const double pixelsPerLayerPixel = pictureDotsPerInch / 72.0 / std::max(double(textScale), 1e-6);
            mostPicturePixels = QSize(int(std::ceil(std::min(width * pixelsPerLayerPixel, double(largestImageEdge)))),
                                      int(std::ceil(std::min(height * pixelsPerLayerPixel, double(largestImageEdge)))));
            scaledPictures.clear();
            pictures = box.boxpictureflag;
            textPainter = std::make_unique<CellTextPainter>(width, height);
            textPainter->setOutlines(outlines);
            // Three points on paper, as a picture at 72 per inch has three pixels.
            textPainter->setMargin(cellMarginPixels * double(textScale));
            if (canWrite && !pictures)
                textPainter->setFont(CellFont(box.boxtextfont, box.boxtextsize, textScale));
            return true;
        },
        [&](int, const QString &text, const QTransform &place) {
            QPainter &painter = canvas.beginCell(place, cellSize);
            const QRectF area(QPointF(0, 0), QSizeF(cellSize));
            painter.fillRect(area, Qt::white);
            if (pictures) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                QImage picture = scaledPictures.value(text);
                if (picture.isNull()) {
                    picture = pictureCache->get(text);
                    if (picture.width() > mostPicturePixels.width() || picture.height() > mostPicturePixels.height())
                        picture = picture.scaled(std::min(picture.width(), mostPicturePixels.width()),
                                                 std::min(picture.height(), mostPicturePixels.height()),
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    scaledPictures.insert(text, picture);
                }
                painter.drawImage(area, picture, QRectF(picture.rect()));
            } else {
                painter.setPen(Qt::black);
                textPainter->draw(painter, text);
            }
            canvas.endCell();
        });
}

QImage LayerRenderer::GetNamedPicture(const QString &name)
{
    const QImage picture = ReadNamedPicture(name, document_.theFile());
    if (!picture.isNull())
        return picture;
    if (errorPicture_.isNull())
        errorPicture_ = MakePlaceholderPicture();
    return errorPicture_;
}
