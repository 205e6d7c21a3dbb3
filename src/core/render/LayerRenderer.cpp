#include "core/render/LayerRenderer.h"

#include "core/document/BoxPolylines.h"
#include "core/document/VolvelleDocument.h"
#include "core/geometry/TwoDConverter.h"
#include "core/files/SafeFiles.h"
#include "core/render/CellPicture.h"
#include "core/render/NamedPictures.h"
#include "core/render/PictureCache.h"

#include <QGuiApplication>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPalette>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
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

QImage blankPage(int size)
{
    if (size < 1)
        return QImage();
    QImage page(size, size, QImage::Format_RGB32);
    if (!page.isNull())
        page.fill(Qt::white);
    return page;
}

// An oval outline covering exactly width x height pixels from its corner, the
// way the layers' measurements are meant (Qt's own rectangle would be one
// pixel larger on the right and the bottom).
void drawOvalOutline(QPainter &painter, int x, int y, int width, int height)
{
    painter.drawEllipse(QRect(x, y, width - 1, height - 1));
}

// Whether a turned cell centred at (x, y) can touch the page; reach is at
// least half the cell's diagonal.
bool cellMayShow(double x, double y, double reach, int size)
{
    return std::isfinite(x) && std::isfinite(y) && x > -reach && y > -reach && x < size + reach
           && y < size + reach;
}

// Qt's raster engine splits every turned picture it draws into pieces for
// its global thread pool and waits for them, unless the painting thread is
// itself one of the pool's. For cells of a few thousand pixels the waking and
// waiting cost more than the drawing: twice the CPU time, and far more wall
// time on a busy machine. So a page of cells is painted on pool threads while
// the caller waits: each takes the next band of the page until none is left,
// so a band crowded with cells does not hold the others up. Qt then draws
// each cell in one piece, which matches its split drawing but for a few
// levels in a rare pixel. When no pool thread is free, or the caller already
// is one, the bands are painted right here. A drawing that can be cancelled
// runs while the windows wait for a Cancel press, so it leaves one pool thread
// to the windows' own painting, which Qt splits the same way.
template <typename PaintBand> void paintInBands(int bands, bool leaveOneThread, PaintBand &&paintBand)
{
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int band = next++; band < bands; band = next++)
            paintBand(band);
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    const int workers = std::clamp(QThread::idealThreadCount() - (leaveOneThread ? 1 : 0), 1, bands);
    QSemaphore done;
    int started = 0;
    for (int i = 0; i < workers; ++i) {
        if (pool->tryStart([&work, &done] {
                work();
                done.release();
            }))
            ++started;
    }
    if (started == 0)
        work();
    done.acquire(started);
}

// Pages are split into bands about this high; a cell's text is laid out
// again for each band it reaches, which costs little beside turning it.
constexpr int bandHeight = 512;
constexpr int mostBands = 16;

int bandsFor(int size)
{
    return std::clamp(size / bandHeight, 1, mostBands);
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
    raiseGlyphCacheLimit();
    watchDocument();
}

LayerRenderer::~LayerRenderer() = default;

// How each box looked in a picture: its outline's points and its fill.
struct BoxLook
{
    int count = 0;
    float xs[5] = {};
    float ys[5] = {};
    QRgb fill = 0;

    bool sameOutline(const BoxLook &other) const
    {
        return count == other.count && std::memcmp(xs, other.xs, sizeof xs) == 0
               && std::memcmp(ys, other.ys, sizeof ys) == 0;
    }
};

// The last canvas picture with copies, and what it was drawn from.
struct LayerRenderer::Canvas
{
    QImage page;
    int rows = 0;
    qint64 backdropKey = 0;
    std::vector<BoxLook> looks;

    // While one box is dragged: everything under it, and everything over it
    // on a transparent picture, as `layerLooks` had the other boxes.
    int layersFor = -1;
    QImage under;
    QImage over;
    std::vector<BoxLook> layerLooks;
};

namespace {

std::vector<BoxLook> looksOf(const PolyLineList &list)
{
    std::vector<BoxLook> looks(size_t(std::max(0, list.nlines)));
    for (int i = 0; i < list.nlines; ++i) {
        const PolyLine &line = *list.lines[size_t(i)];
        BoxLook &look = looks[size_t(i)];
        look.count = std::min(line.npoints, 5);
        std::copy_n(line.xpoints.begin(), look.count, look.xs);
        std::copy_n(line.ypoints.begin(), look.count, look.ys);
        look.fill = line.fill.rgba();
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
    return bounds.adjusted(-2, -2, 2, 2);
}

} // namespace

QImage LayerRenderer::CreateFrontPage(int size, bool includeCopies, int curbox)
{
    CreatePolylineList(document_, curbox, highlight_, currentList_);
    if (includeCopies && document_.rows() > 1)
        return frontPageWithCopies(size);
    QImage page = blankPage(size);
    if (page.isNull())
        return page;
    QPainter painter(&page);
    drawDisc(painter, size);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    currentList_.draw(painter, converter);
    if (cancelled())
        return QImage();
    return page;
}

void LayerRenderer::drawDisc(QPainter &painter, int size) const
{
    const int r = size / 2;
    const int cx = size / 2;
    const int cy = size / 2;
    const int ox = cx - r;
    const int oy = cy - r;
    const QImage &backdrop = document_.backimage();
    if (!backdrop.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(ox, oy, size, size), backdrop);
    }
    painter.setPen(Qt::black);
    drawOvalOutline(painter, ox, oy, size, size);
    drawOvalOutline(painter, cx - 2, cy - 2, 5, 5);
}

QImage LayerRenderer::fullFrontPage(int size, int rows)
{
    QImage page = blankPage(size);
    if (page.isNull())
        return page;
    QPainter painter(&page);
    drawDisc(painter, size);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    drawBoxesWithCopies(painter, converter, rows, 0, currentList_.nlines, page.rect());
    return page;
}

QImage LayerRenderer::frontPageWithCopies(int size)
{
    if (!canvas_)
        canvas_ = std::make_unique<Canvas>();
    Canvas &last = *canvas_;
    const int rows = document_.rows();
    const qint64 backdropKey = document_.backimage().cacheKey();
    std::vector<BoxLook> looks = looksOf(currentList_);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);

    const bool sameScene = !last.page.isNull() && last.page.size() == QSize(size, size) && last.rows == rows
                           && last.backdropKey == backdropKey && last.looks.size() == looks.size();
    if (!sameScene)
        last.layersFor = -1;
    std::vector<int> moved;
    std::vector<int> recoloured;
    for (size_t i = 0; sameScene && i < looks.size(); ++i) {
        if (!looks[i].sameOutline(last.looks[i]))
            moved.push_back(int(i));
        else if (looks[i].fill != last.looks[i].fill)
            recoloured.push_back(int(i));
    }

    QImage page;
    if (sameScene && moved.empty()) {
        // Only fills changed: each such box, and all drawn after it, again within its bounds.
        page = last.page;
        QPainter painter(&page);
        painter.setPen(Qt::black);
        for (const int i : recoloured) {
            const QRect clip = pixelBounds(looks[size_t(i)], converter).intersected(page.rect());
            painter.setClipRect(clip);
            drawBoxesWithCopies(painter, converter, rows, i, currentList_.nlines, clip);
        }
    } else if (sameScene && moved.size() == 1 && recoloured.empty()) {
        const int b = moved.front();
        bool layersHold = last.layersFor == b && last.layerLooks.size() == looks.size();
        for (size_t i = 0; layersHold && i < looks.size(); ++i)
            layersHold = int(i) == b
                         || (looks[i].sameOutline(last.layerLooks[i]) && looks[i].fill == last.layerLooks[i].fill);
        if (!layersHold) {
            last.under = blankPage(size);
            QPainter under(&last.under);
            drawDisc(under, size);
            drawBoxesWithCopies(under, converter, rows, 0, b, last.under.rect());
            under.end();
            last.over = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
            last.over.fill(Qt::transparent);
            QPainter over(&last.over);
            over.setPen(Qt::black);
            drawBoxesWithCopies(over, converter, rows, b + 1, currentList_.nlines, last.over.rect());
            over.end();
            last.layersFor = b;
            last.layerLooks = looks;
        }
        page = last.under.copy();
        QPainter painter(&page);
        painter.setPen(Qt::black);
        drawBoxesWithCopies(painter, converter, rows, b, b + 1, page.rect());
        painter.drawImage(0, 0, last.over);
    } else {
        page = fullFrontPage(size, rows);
    }
    if (cancelled() || page.isNull()) {
        last = Canvas();
        return QImage();
    }
    last.page = page;
    last.rows = rows;
    last.backdropKey = backdropKey;
    last.looks = std::move(looks);
    return page;
}

QImage LayerRenderer::CreateTextPage(int size, float textScale, int curbox)
{
    return textPage(size, textScale, curbox, false);
}

QImage LayerRenderer::CreateMadeTextPicture(int size, float textScale)
{
    return textPage(size, textScale, -1, true);
}

// The last text picture, what it was drawn from, and the cells whose text
// changed since (the document reports them); anything else that changed the
// document makes it stale.
struct LayerRenderer::TextCache
{
    QImage page;
    int size = 0;
    float textScale = 0.0f;
    bool made = false;
    int rows = -1;
    QString theFile;
    std::vector<Box> boxes;
    bool stale = true;
    std::vector<QPoint> changedCells; // QPoint(column, row)
};

namespace {

// More changed cells than this are drawn again with everything else.
constexpr qsizetype mostCellsRedrawn = 64;

bool sameBoxes(const std::vector<Box> &a, const std::vector<Box> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Box &x, const Box &y) {
               return x.sameSavedFields(y);
           });
}

} // namespace

void LayerRenderer::watchDocument()
{
    textCache_ = std::make_unique<TextCache>();
    watcher_ = std::make_unique<QObject>();
    QObject *context = watcher_.get();
    const auto stale = [this] { textCache_->stale = true; };
    QObject::connect(&document_, &QAbstractItemModel::dataChanged, context,
                     [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                         TextCache &cache = *textCache_;
                         if (cache.stale || !VolvelleDocument::IsTextChange(roles))
                             return;
                         const qsizetype cells = qsizetype(bottomRight.row() - topLeft.row() + 1)
                                                 * (bottomRight.column() - topLeft.column() + 1);
                         if (cells + qsizetype(cache.changedCells.size()) > mostCellsRedrawn) {
                             cache.stale = true;
                             return;
                         }
                         for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                             for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                                 cache.changedCells.emplace_back(column, row);
                     });
    QObject::connect(&document_, &QAbstractItemModel::modelReset, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::rowsInserted, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::rowsRemoved, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::rowsMoved, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::columnsInserted, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::columnsRemoved, context, stale);
    QObject::connect(&document_, &QAbstractItemModel::layoutChanged, context, stale);
    QObject::connect(&document_, &VolvelleDocument::layoutContentChanged, context, stale);
}

QImage LayerRenderer::textPage(int size, float textScale, int curbox, bool made)
{
    CreatePolylineList(document_, curbox, highlight_, currentList_);
    TextCache &last = *textCache_;
    const bool sameScene = !last.stale && !last.page.isNull() && last.size == size && last.textScale == textScale
                           && last.made == made && last.rows == document_.rows()
                           && last.theFile == document_.theFile() && sameBoxes(last.boxes, document_.boxes());
    if (sameScene && last.changedCells.empty())
        return last.page;

    // A placeholder made before the bands start, so they only read it.
    for (const Box &box : document_.boxes()) {
        if (box.boxpictureflag && errorPicture_.isNull())
            errorPicture_ = MakePlaceholderPicture();
    }
    const std::unique_ptr<PictureCache> pictures = pictureCacheForOneDrawing();
    QImage page;
    if (sameScene && qsizetype(last.changedCells.size()) <= mostCellsRedrawn) {
        // Only some cells' text changed: what lies around each is drawn again.
        page = last.page;
        for (const QRect &area : changedCellAreas(size, last.changedCells))
            paintTextArea(page, size, 0, area, textScale, made, *pictures);
    } else {
        page = blankPage(size);
        if (page.isNull())
            return page;
        const int bands = bandsFor(size);
        uchar *bits = page.bits();
        paintInBands(bands, cancel_ != nullptr, [&](int band) {
            const int top = size * band / bands;
            const int bottom = size * (band + 1) / bands;
            QImage part(bits + qsizetype(top) * page.bytesPerLine(), size, bottom - top, page.bytesPerLine(),
                        page.format());
            paintTextArea(part, size, top, QRect(0, top, size, bottom - top), textScale, made, *pictures);
        });
    }
    if (cancelled()) {
        last = TextCache();
        return QImage();
    }
    last.page = page;
    last.size = size;
    last.textScale = textScale;
    last.made = made;
    last.rows = document_.rows();
    last.theFile = document_.theFile();
    last.boxes = document_.boxes();
    last.stale = false;
    last.changedCells.clear();
    return page;
}

std::vector<QRect> LayerRenderer::changedCellAreas(int size, const std::vector<QPoint> &cells)
{
    std::vector<QRect> areas;
    const QRect pageArea(0, 0, size, size);
    for (const QPoint &changed : cells) {
        QRectF cellArea;
        forEachCell(
            size, false, QRectF(),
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
void LayerRenderer::forEachCell(int size, bool skipHidden, const QRectF &area, Column &&column, Cell &&cell)
{
    const int rows = document_.rows();
    if (rows == 0)
        return;
    const int r = size / 2;
    const float step = static_cast<float>(2.0 * M_PI / rows);
    const float radius = static_cast<float>(r);
    const float largestCellEdge = std::min(largestImageEdge, largestCellInDiameters * 2.0f * radius);

    const int columns = std::min(document_.columns(), static_cast<int>(document_.boxes().size()));
    for (int i = 0; i < columns; ++i) {
        const Box &box = document_.box(i);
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
        const RowCopies copies(line, rows);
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
                                  PictureCache &pictures)
{
    const int r = size / 2;
    const QTransform shift = QTransform::fromTranslate(0, -top);
    QPainter painter(&image);
    painter.setTransform(shift);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    if (!made) {
        painter.setPen(Qt::black);
        drawOvalOutline(painter, 0, 0, 2 * r, 2 * r);
        drawOvalOutline(painter, r - 2, r - 2, 5, 5);
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const bool canWrite = CanUseFonts();
    std::unique_ptr<CellPicture> cell;
    bool showsPictures = false;
    QRectF cellArea;
    // The area's own pixels (a cell's edge pixel may take a little of its neighbour).
    const QRectF drawnArea = QRectF(area).adjusted(-1.0, -1.0, 1.0, 1.0);
    forEachCell(
        size, true, drawnArea,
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

void LayerRenderer::PaintMadeFront(QPainter &painter, int size)
{
    const QImage &backdrop = document_.backimage();
    if (backdrop.isNull() || size < 1)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, size, size), backdrop, QRectF(backdrop.rect()));
    painter.restore();
}

void LayerRenderer::PaintMadeText(CellCanvas &canvas, int size, float textScale, bool outlines)
{
    if (size < 1)
        return;
    CreatePolylineList(document_, -1, highlight_, currentList_);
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
        size, false, QRectF(),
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

ClippingCellCanvas::ClippingCellCanvas(QPainter &painter)
    : painter_(painter)
    , base_(painter.transform())
{
}

QPainter &ClippingCellCanvas::beginCell(const QTransform &place, const QSize &cell)
{
    painter_.save();
    painter_.setTransform(place * base_);
    painter_.setClipRect(QRect(QPoint(0, 0), cell));
    return painter_;
}

void ClippingCellCanvas::endCell()
{
    painter_.restore();
}


void LayerRenderer::drawBoxesWithCopies(QPainter &painter, const TwoDConverter &converter, int rows, int from,
                                        int to, const QRect &clip) const
{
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
    for (int i = std::max(0, from); i < std::min(to, currentList_.nlines); ++i) {
        if (cancelled())
            return;
        const PolyLine &box = *currentList_.lines[size_t(i)];
        box.draw(painter, converter);
        const RowCopies copies(box, rows);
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

QImage LayerRenderer::GetNamedPicture(const QString &name)
{
    QImage picture;
    const QString path = ResolvePictureName(name, document_.theFile());
    QFile file;
    if (OpenRegularFile(file, path) && picture.load(&file, nullptr) && !picture.isNull())
        return picture;
    if (errorPicture_.isNull())
        errorPicture_ = MakePlaceholderPicture();
    return errorPicture_;
}
