#include "core/making/MadeWheel.h"

#include "core/document/VolvelleDocument.h"
#include "core/making/CutOutlines.h"
#include "core/making/PageTarget.h"
#include "core/render/CellPicture.h"
#include "core/render/LayerRenderer.h"
#include "core/render/OutputRules.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextStream>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Layer pixels a vector disc is laid out in: a ten-thousandth of the
// diameter, far below what a printer or cutter resolves.
constexpr int kVectorLayerPixels = 10000;
constexpr int kPdfDotsPerInch = 1200;
constexpr double kPointMm = 25.4 / 72.0;
const QColor kCutRed(255, 0, 0);

constexpr double kCrossMm = 4.0;
constexpr double kMarkDepthMm = 4.0;
constexpr double kMarkHalfWidthMm = 1.5;
constexpr double kMarkLineMm = 0.2;
constexpr float kLabelPoints = 9.0f;

QPen cutPen(double width)
{
    QPen pen(kCutRed, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QString documentName(const VolvelleDocument &document)
{
    const QString name = QFileInfo(document.theFile()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

// A line of label text at `at` (its top left, in millimetres).
void drawLabel(PageTarget &target, const QPointF &at, const QString &text)
{
    if (!CanUseFonts())
        return;
    const int widthPoints = 400;
    const int heightPoints = 20;
    CellTextPainter label(widthPoints, heightPoints);
    label.setFont(CellFont(QString(), kLabelPoints, 1.0f));
    QTransform local = QTransform::fromScale(kPointMm, kPointMm);
    local *= QTransform::fromTranslate(at.x(), at.y());
    QPainter &painter = target.begin(local);
    painter.setPen(Qt::black);
    label.draw(painter, text);
    target.end();
}

} // namespace

MadeWheel::MadeWheel(VolvelleDocument &document, const MakingSettings &settings)
    : document_(document)
    , settings_(settings)
    , diameterMm_(settings.diameter.millimetres())
{
}

void MadeWheel::setCancelFlag(const std::atomic_bool *flag, std::function<void()> abandon)
{
    cancel_ = flag;
    abandon_ = std::move(abandon);
}

QTransform MadeWheel::layerToPage(const PlacedDisc &disc) const
{
    const double scale = diameterMm_ / kVectorLayerPixels;
    QTransform t = QTransform::fromScale(scale, scale);
    t *= QTransform::fromTranslate(disc.centreMm.x() - diameterMm_ / 2.0, disc.centreMm.y() - diameterMm_ / 2.0);
    return t;
}

void MadeWheel::paintPage(PageTarget &target, const MadePage &page)
{
    LayerRenderer renderer(document_, Qt::black);
    renderer.setCancelFlag(cancel_);
    const float textScale = MakingTextScale(kVectorLayerPixels, settings_.diameter);
    for (const PlacedDisc &disc : page.discs) {
        if (cancelled())
            return;
        const QTransform toPage = layerToPage(disc);
        if (disc.front) {
            renderer.PaintMadeFront(target.begin(toPage), kVectorLayerPixels);
            target.end();
        } else {
            CellCanvas &cells = target.beginCells(toPage);
            renderer.PaintMadeText(cells, kVectorLayerPixels, textScale, settings_.textAsOutlines);
            target.endCells();
        }
    }
    if (cancelled())
        return;
    if (page.sheetMarks)
        paintSheetMarks(target, page);
    for (const PlacedDisc &disc : page.discs) {
        const QTransform toPage = layerToPage(disc);
        const QList<QPainterPath> cuts = CutOutlines(document_, disc.front, kVectorLayerPixels, diameterMm_);
        for (const QPainterPath &cut : cuts)
            target.cut(toPage.map(cut), hairlineMm);
    }
}

void MadeWheel::paintSheetMarks(PageTarget &target, const MadePage &page)
{
    const double angle = AlignmentAngle(document_);
    const QPointF along(std::cos(angle), -std::sin(angle)); // y down on the page
    const QPointF across(-along.y(), along.x());
    const double r = diameterMm_ / 2.0;

    QPainter &painter = target.begin(QTransform());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen line(Qt::black, kMarkLineMm);
    line.setCapStyle(Qt::FlatCap);
    for (const PlacedDisc &disc : page.discs) {
        const QPointF c = disc.centreMm;
        painter.setPen(line);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(c - QPointF(kCrossMm, 0), c + QPointF(kCrossMm, 0));
        painter.drawLine(c - QPointF(0, kCrossMm), c + QPointF(0, kCrossMm));
        // Row 1 meets its windows where the marks of the two discs meet.
        const QPointF base = c + along * r;
        const QPointF mark[3] = {c + along * (r - kMarkDepthMm), base + across * kMarkHalfWidthMm,
                                 base - across * kMarkHalfWidthMm};
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(mark, 3);
    }
    // The scale bar, with a tick at each end, at the foot's left.
    const double y = page.sizeMm.height() - kSheetMarginMm;
    const double x = kSheetMarginMm;
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(x, y), QPointF(x + kScaleBarMm, y));
    painter.drawLine(QPointF(x, y - 2), QPointF(x, y));
    painter.drawLine(QPointF(x + kScaleBarMm, y - 2), QPointF(x + kScaleBarMm, y));
    target.end();
    drawLabel(target, QPointF(x + kScaleBarMm + 2, y - 5), QStringLiteral("50 mm"));
    drawLabel(target, QPointF(x + kScaleBarMm + 25, y - 5), documentName(document_));
}

QByteArray MadeWheel::svg(MadeLayer layer)
{
    const std::vector<MadePage> pages = LayOutPages(layer, diameterMm_, settings_.pageSize().size(QPageSize::Millimeter), true);
    SvgPageTarget target;
    double top = 0;
    for (const MadePage &page : pages) {
        target.setPageOffset(top);
        paintPage(target, page);
        top += page.sizeMm.height();
    }
    if (cancelled())
        return QByteArray();
    const double width = pages.empty() ? 0 : pages.front().sizeMm.width();
    return target.document(QSizeF(width, top));
}

bool MadeWheel::paintPages(QPagedPaintDevice &device, MadeLayer layer)
{
    // The device's paper, as a print dialog may have changed it (portrait).
    const QSizeF pageMm = device.pageLayout().pageSize().size(QPageSize::Millimeter);
    const std::vector<MadePage> pages = LayOutPages(layer, diameterMm_, pageMm, false);
    QPainter painter;
    for (size_t i = 0; i < pages.size(); ++i) {
        const MadePage &page = pages[i];
        const QPageLayout::Orientation orientation = page.sizeMm.width() > page.sizeMm.height()
                                                         ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait;
        device.setPageOrientation(orientation);
        if (i == 0 ? !painter.begin(&device) : !device.newPage())
            return false;
        // Millimetres from the paper's corner, whatever margins the device keeps.
        const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
        const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
        const double dotsPerMm = device.logicalDpiX() / 25.4;
        QTransform mm = QTransform::fromScale(dotsPerMm, dotsPerMm);
        mm *= QTransform::fromTranslate(paper.left() - printable.left(), paper.top() - printable.top());
        PainterPageTarget target(painter, mm, cutPen(hairlineMm));
        paintPage(target, page);
        if (cancelled()) {
            if (abandon_)
                abandon_();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

QByteArray MadeWheel::pdf(MadeLayer layer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        writer.setCreator(QStringLiteral("Orbiscribe"));
        writer.setTitle(documentName(document_));
        writer.setPageLayout(QPageLayout(settings_.pageSize(), QPageLayout::Portrait, QMarginsF()));
        if (!paintPages(writer, layer))
            return QByteArray();
    }
    return buffer.data();
}

QSize MadePngSize(const MakingSettings &settings, MadeLayer layer, int pixels)
{
    if (pixels < 1)
        return QSize();
    if (layer != MadeLayer::Sheet)
        return QSize(pixels, pixels);
    const std::vector<MadePage> pages = LayOutPages(layer, settings.diameter.millimetres(),
                                                    settings.pageSize().size(QPageSize::Millimeter), false);
    const QSizeF pageMm = pages.front().sizeMm;
    const double height = std::round(pageMm.height() * pixels / pageMm.width());
    return QSize(pixels, int(std::clamp(height, 1.0, double(INT_MAX))));
}

QImage MadeWheel::png(MadeLayer layer, int pixels)
{
    if (pixels < 1)
        return QImage();
    if (layer == MadeLayer::Sheet) {
        const std::vector<MadePage> pages = LayOutPages(layer, diameterMm_, settings_.pageSize().size(QPageSize::Millimeter), false);
        const MadePage &page = pages.front();
        const double dotsPerMm = pixels / page.sizeMm.width();
        QImage picture(pngSize(layer, pixels), QImage::Format_RGB32);
        if (picture.isNull())
            return picture;
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        PainterPageTarget target(painter, QTransform::fromScale(dotsPerMm, dotsPerMm), cutPen(0));
        paintPage(target, page);
        return cancelled() ? QImage() : picture;
    }
    LayerRenderer renderer(document_, Qt::black);
    renderer.setCancelFlag(cancel_);
    const bool front = layer == MadeLayer::Front;
    // The text layer is drawn the way the text pictures are, which is far quicker
    // than turning and clipping each cell's text on the page.
    QImage picture = front ? QImage(pixels, pixels, QImage::Format_RGB32)
                           : renderer.CreateMadeTextPicture(pixels, ExportTextScale(pixels, document_.backimage()));
    if (picture.isNull())
        return picture;
    if (front)
        picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (front)
        renderer.PaintMadeFront(painter, pixels);
    // Hairlines would vanish in a picture: cut lines are one pixel wide here.
    painter.setPen(cutPen(0));
    painter.setBrush(Qt::NoBrush);
    painter.resetTransform();
    for (const QPainterPath &cut : CutOutlines(document_, front, pixels, diameterMm_))
        painter.drawPath(cut);
    return cancelled() ? QImage() : picture;
}
