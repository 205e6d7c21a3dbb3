/*
 * Turns a document and its making settings into the wheel ready to make, as an SVG, a PDF, pages
 * on a paged device, or PNG pictures. The free functions answer from the settings alone, with no
 * drawing: whether the output fits, the largest diameter that would, the refusal text, the page
 * count and the PNG size. MadeWheel lays out pages with LayOutPages and its fixed sheet plan, and
 * paintPage draws each page through a PageTarget: each disc's printed layer and grip marks, then
 * the sheet marks, then every cut outline on top. svg, paintPages (behind pdf) and pngPages differ
 * in target, paper, page stacking and cut width, while discPicture draws a lone disc without a
 * page. The cancel flag is looked at between discs and pages, and a cancelled output comes back
 * empty or false.
 */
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
// Resolution pdf() gives its writer; paintPages turns millimetres into the device's dots from the
// logical DPI it reports.
constexpr int kPdfDotsPerInch = 1200;
// Millimetres in one typographic point (1/72 inch, about 0.353 mm), which scales label text from
// points onto the millimetre page.
constexpr double kPointMm = 25.4 / 72.0;
// Pure red for laser cut lines, in both the SVG target and the painter's cut pen.
const QColor kCutRed(255, 0, 0);

// Half the length of each arm of the cross at a disc's centre on a sheet, so a cross is 8 mm
// across.
constexpr double kCrossMm = 4.0;
// Width of the sheet's crosses and scale bar, in millimetres.
constexpr double kMarkLineMm = 0.2;
constexpr double kMmPerInch = 25.4;
// Scissors follow a dark line that is not the black of the print.
const QColor kScissorsGrey(64, 64, 64);
// Point size of every sheet label.
constexpr float kLabelPoints = 9.0f;

// Grey only for Scissors, red for any other style; mitred joins and flat caps keep corners sharp
// and stop each line where its path ends.
QPen cutPen(CutLines style, double width)
{
    QPen pen(style == CutLines::Scissors ? kScissorsGrey : kCutRed, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// completeBaseName drops only the last suffix; "Untitled" stands in when the document has no file
// name.
QString documentName(const VolvelleDocument &document)
{
    const QString name = QFileInfo(document.theFile()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

// A line of label text at `at` (its top left, in millimetres).
void drawLabel(PageTarget &target, const QPointF &at, const QString &text, int widthPoints = 400)
{
    // Without usable fonts the labels are left out and the rest of the sheet is still drawn.
    if (!CanUseFonts())
        return;
    // The label is laid out in points, scaled to millimetres by kPointMm and then moved to `at`; a
    // 20-point box is about 7 mm tall, and the default 400-point width is about 141 mm.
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

// Only a PDF is laid out on whole pages; every other format passes true for fitting the page to
// the disc.
bool MadeOutputFits(const MakingSettings &settings, MadeLayer layer, MadeFormat format, SheetPlan plan)
{
    const DiscSizes discs{settings.frontDiameterMm(), settings.textDiameterMm()};
    return DiscsFitPages(layer, discs, settings.pageSize().size(QPageSize::Millimeter), format != MadeFormat::Pdf, plan);
}

// The fit search gets only the difference between the text and front diameters, together with the
// page size in millimetres.
double LargestFittingDiameterMm(const MakingSettings &settings, MadeLayer layer, SheetPlan plan)
{
    return LargestFittingDiameter(layer, settings.textDiameterMm() - settings.frontDiameterMm(),
                                  settings.pageSize().size(QPageSize::Millimeter), plan);
}

// A document that is not double-sided always gets FrontFace, whatever `oneSided` says.
SheetPlan SheetPlanFor(const VolvelleDocument &document, bool oneSided)
{
    if (!document.isDoubleSided())
        return SheetPlan::FrontFace;
    return oneSided ? SheetPlan::OneSided : SheetPlan::TwoSided;
}

// Page numbers are one-based: a page at index i marked backOfPrevious is page i + 1, the back of
// page i, so the loop starts at 1, since the first page has no previous one. With index 1 marked,
// the note ends "page 2 is the back of page 1"; with several, both lists are joined with " and ".
QString TwoSidedNote(const std::vector<MadePage> &pages)
{
    QStringList backs, fronts;
    for (size_t i = 1; i < pages.size(); ++i) {
        if (pages[i].backOfPrevious) {
            backs << QString::number(i + 1);
            fronts << QString::number(i);
        }
    }
    if (backs.isEmpty())
        return QString();
    const QString which = backs.size() == 1
                              ? QStringLiteral("page %1 is the back of page %2").arg(backs[0], fronts[0])
                              : QStringLiteral("pages %1 are the backs of pages %2")
                                    .arg(backs.join(QStringLiteral(" and ")), fronts.join(QStringLiteral(" and ")));
    return QStringLiteral("Print two-sided, flipping on the long edge: %1").arg(which);
}

QString GlueNote(bool marksShown)
{
    // Seen from the back a point at (x, y) is at (-x, y): the text disc is
    // turned over sideways, and both pieces stay upright.
    return marksShown ? QStringLiteral("Glue the text disc's back behind it: pivot holes and row 1 marks together")
                      : QStringLiteral("Glue the text disc's back behind it, turned over sideways: pivot holes "
                                       "together, both upright");
}

QString DoesNotFitMessage(const MakingSettings &settings, MadeLayer layer, SheetPlan plan)
{
    const QString page = settings.pageName == QLatin1String("Custom")
                             ? QStringLiteral("a %1 x %2 mm page")
                                   .arg(settings.customPageMm.width())
                                   .arg(settings.customPageMm.height())
                             : settings.pageName;
    const std::optional<Disc> disc = MadeDisc(layer);
    const QString ring = settings.grip == Grip::Ring && !(disc && IsCover(*disc))
                             ? QStringLiteral("with its %1 mm ring ").arg(MakingSettings::ringWidthMm)
                             : QString();
    // Rounded down, so the diameter named really fits.
    const double largest = std::floor(LargestFittingDiameterMm(settings, layer, plan) * 10.0) / 10.0;
    if (largest <= 0)
        return QStringLiteral("a disc of %1 %2does not fit on %3, and no disc does").arg(settings.diameter.text(), ring, page);
    QString mm = QString::number(largest, 'f', 1);
    if (mm.endsWith(QLatin1String(".0")))
        mm.chop(2);
    return QStringLiteral("a disc of %1 %2does not fit on %3; the largest that fits is %4mm")
        .arg(settings.diameter.text(), ring, page, mm);
}

// Counts the laid-out pages; here only SVG passes true for fitting the page to the disc.
int MadePageCount(const MakingSettings &settings, MadeLayer layer, MadeFormat format, SheetPlan plan)
{
    const DiscSizes discs{settings.frontDiameterMm(), settings.textDiameterMm()};
    return int(
        LayOutPages(layer, discs, settings.pageSize().size(QPageSize::Millimeter), format == MadeFormat::Svg, plan).size());
}

// The plan and the diameter in millimetres are fixed here, so later changes to the document's
// sidedness are not seen.
MadeWheel::MadeWheel(VolvelleDocument &document, const MakingSettings &settings, bool oneSided)
    : document_(document)
    , settings_(settings)
    , plan_(SheetPlanFor(document, oneSided))
    , diameterMm_(settings.diameter.millimetres())
    , grip_(document, settings)
{
}

// Only the pointer is kept, so the flag must outlive any drawing that follows.
void MadeWheel::setCancelFlag(const std::atomic_bool *flag, std::function<void()> abandon)
{
    cancel_ = flag;
    abandon_ = std::move(abandon);
}

DiscSizes MadeWheel::discs() const
{
    return DiscSizes{settings_.frontDiameterMm(), settings_.textDiameterMm()};
}

QSizeF MadeWheel::pageMm() const
{
    return settings_.pageSize().size(QPageSize::Millimeter);
}

// The paper is passed in rather than taken from the settings, so paintPages can lay out on the
// device's own paper.
std::vector<MadePage> MadeWheel::pages(MadeLayer layer, const QSizeF &pageMm, bool fitToDisc) const
{
    return LayOutPages(layer, discs(), pageMm, fitToDisc, plan_);
}

// Automatic resolves to laser for SVG and to scissors for PDF and PNG.
CutLines MadeWheel::cutLinesFor(MadeFormat format) const
{
    if (settings_.cutLines != CutLines::Automatic)
        return settings_.cutLines;
    return format == MadeFormat::Svg ? CutLines::Laser : CutLines::Scissors;
}

// The layer's kVectorLayerPixels units are scaled to the front diameter, then its square's corner
// is moved to the disc centre less half that diameter. For 150 mm, one unit is 0.015 mm, and a
// disc centred at (105, 148.5) has its square's corner at (30, 73.5).
QTransform MadeWheel::layerToPage(const PlacedDisc &placed) const
{
    // The cells are laid out on the front disc's square, whichever disc they are on.
    const double scale = diameterMm_ / kVectorLayerPixels;
    QTransform t = QTransform::fromScale(scale, scale);
    t *= QTransform::fromTranslate(placed.centreMm.x() - diameterMm_ / 2.0, placed.centreMm.y() - diameterMm_ / 2.0);
    return t;
}

// The text scale is worked out once per page. Each disc's print and grip marks are drawn first,
// then the sheet marks, then a second pass draws every cut, so cut lines lie above all print on
// the page. A cancel returns with the page half drawn; callers check cancelled() afterwards.
void MadeWheel::paintPage(PageTarget &target, const std::vector<MadePage> &pages, size_t index, double cutWidthMm)
{
    const MadePage &page = pages[index];
    LayerRenderer renderer(document_, Qt::black);
    renderer.setCancelFlag(cancel_);
    const float textScale = MakingTextScale(kVectorLayerPixels, settings_.diameter);
    for (const PlacedDisc &placed : page.discs) {
        if (cancelled())
            return;
        const QTransform toPage = layerToPage(placed);
        switch (placed.disc) {
        case Disc::Front:
        case Disc::Back:
            // Front and back faces share one painter; FaceOf picks the face.
            renderer.PaintMadeFront(target.begin(toPage), kVectorLayerPixels, FaceOf(placed.disc));
            target.end();
            break;
        case Disc::Text:
        case Disc::TextBack: {
            // Text goes through the target's cell canvas, which takes the settings' choice of text
            // as outlines.
            CellCanvas &cells = target.beginCells(toPage);
            renderer.PaintMadeText(cells, kVectorLayerPixels, textScale, settings_.textAsOutlines, FaceOf(placed.disc));
            target.endCells();
            break;
        }
        }
        // Grip marks are drawn in millimetres about the disc's centre, as the cut outlines are
        // below.
        grip_.paintMarks(target.begin(QTransform::fromTranslate(placed.centreMm.x(), placed.centreMm.y())), placed.disc);
        target.end();
    }
    if (cancelled())
        return;
    if (page.sheetMarks)
        paintSheetMarks(target, pages, index);
    // Cuts are drawn after all printing, so print never covers them.
    for (const PlacedDisc &placed : page.discs) {
        const QTransform toPage = QTransform::fromTranslate(placed.centreMm.x(), placed.centreMm.y());
        for (const QPainterPath &cut : CutOutlines(document_, placed.disc, grip_))
            target.cut(toPage.map(cut), cutWidthMm);
    }
}

// Drawn in page millimetres from the page's corner, with an identity transform.
void MadeWheel::paintSheetMarks(PageTarget &target, const std::vector<MadePage> &pages, size_t index)
{
    const MadePage &page = pages[index];
    QPainter &painter = target.begin(QTransform());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen line(Qt::black, kMarkLineMm);
    line.setCapStyle(Qt::FlatCap);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    for (const PlacedDisc &disc : page.discs) {
        const QPointF c = disc.centreMm;
        painter.drawLine(c - QPointF(kCrossMm, 0), c + QPointF(kCrossMm, 0));
        painter.drawLine(c - QPointF(0, kCrossMm), c + QPointF(0, kCrossMm));
    }
    // The scale bar, with a tick at each end, at the foot's left.
    const double y = page.sizeMm.height() - kSheetMarginMm;
    const double x = kSheetMarginMm;
    painter.drawLine(QPointF(x, y), QPointF(x + kScaleBarMm, y));
    painter.drawLine(QPointF(x, y - 2), QPointF(x, y));
    painter.drawLine(QPointF(x + kScaleBarMm, y - 2), QPointF(x + kScaleBarMm, y));
    // The painter is ended before the labels, because each label begins its own painting on the
    // target.
    target.end();
    // Labels are placed by their top left; 5 mm above the bar roughly centres a 20-point box on
    // it.
    drawLabel(target, QPointF(x + kScaleBarMm + 2, y - 5), QStringLiteral("50 mm"));
    drawLabel(target, QPointF(x + kScaleBarMm + 25, y - 5), documentName(document_));
    if (!grip_.marksShown())
        drawLabel(target, QPointF(x + kScaleBarMm + 25, y - 1), grip_.legendNote());
    // A double-sided wheel's foot is a line taller: how to print it, on a
    // back page whose back it is, and beside a text disc's back of its own
    // how to put it behind the text disc.
    QString note = page.backOfPrevious ? QStringLiteral("Back of page %1").arg(index)
                   : index == 0        ? TwoSidedNote(pages)
                                       : QString();
    // On a one-sided plan, a page holding the text disc's back has its note replaced by the glue
    // instruction.
    for (const PlacedDisc &placed : page.discs) {
        if (plan_ == SheetPlan::OneSided && placed.disc == Disc::TextBack)
            note = GlueNote(grip_.marksShown());
    }
    if (!note.isEmpty())
        drawLabel(target, QPointF(x, y - 9), note, 520);
}

// Pages are stacked down one SVG, each starting below the previous one with a margin's gap: two
// 297 mm pages with margin m start at 0 and 297 + m. The page offset is set before each page is
// added and painted.
QByteArray MadeWheel::svg(MadeLayer layer)
{
    const std::vector<MadePage> laid = pages(layer, pageMm(), true);
    const double cutWidth = cutLinesFor(MadeFormat::Svg) == CutLines::Laser ? hairlineMm : scissorsLineMm;
    SvgPageTarget target(cutLinesFor(MadeFormat::Svg) == CutLines::Laser ? kCutRed : kScissorsGrey);
    double top = 0;
    for (size_t i = 0; i < laid.size(); ++i) {
        const MadePage &page = laid[i];
        target.setPageOffset(top);
        target.addPage(QRectF(QPointF(0, top), page.sizeMm));
        paintPage(target, laid, i, cutWidth);
        top += page.sizeMm.height() + kSheetMarginMm;
    }
    // A cancel still yields nothing, even though the target already holds pages.
    if (cancelled())
        return QByteArray();
    return target.document();
}

// Pages are laid out on the device's paper, not the settings' page.
bool MadeWheel::paintPages(QPagedPaintDevice &device, MadeLayer layer)
{
    // The device's paper, as a print dialog may have changed it.
    const QSizeF paperMm = device.pageLayout().pageSize().size(QPageSize::Millimeter);
    const std::vector<MadePage> pages = this->pages(layer, paperMm, false);
    const CutLines style = cutLinesFor(MadeFormat::Pdf);
    const double cutWidth = style == CutLines::Laser ? hairlineMm : scissorsLineMm;
    QPainter painter;
    for (size_t i = 0; i < pages.size(); ++i) {
        const MadePage &page = pages[i];
        // Portrait is the paper as its size is given, which may be wider than tall.
        const bool wide = page.sizeMm.width() > page.sizeMm.height();
        // A page whose wideness matches the paper's stays portrait. A 297 x 210 mm page on paper
        // given as 210 x 297 is turned to landscape.
        const QPageLayout::Orientation orientation = wide == (paperMm.width() > paperMm.height())
                                                         ? QPageLayout::Portrait
                                                         : QPageLayout::Landscape;
        device.setPageOrientation(orientation);
        // The first page begins the painter, and each later one asks the device for a new page.
        if (i == 0 ? !painter.begin(&device) : !device.newPage())
            return false;
        // Millimetres from the paper's corner, whatever margins the device keeps.
        const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
        const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
        const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
        QTransform mm = QTransform::fromScale(dotsPerMm, dotsPerMm);
        // The painter's origin is the printable area's corner, so the translation, in device dots,
        // shifts the millimetre origin back to the paper's corner.
        mm *= QTransform::fromTranslate(paper.left() - printable.left(), paper.top() - printable.top());
        PainterPageTarget target(painter, mm, cutPen(style, cutWidth));
        paintPage(target, pages, i, cutWidth);
        if (cancelled()) {
            // abandon runs before painter.end(), while the job is still open.
            if (abandon_)
                abandon_();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

// The writer lives in its own scope so it has finished writing into the buffer before the bytes
// are read.
QByteArray MadeWheel::pdf(MadeLayer layer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        writer.setCreator(QStringLiteral("Orbiscribe"));
        writer.setTitle(documentName(document_));
        // Zero margins make the printable area the whole paper; paintPages turns each page as its
        // layout needs.
        writer.setPageLayout(QPageLayout(settings_.pageSize(), QPageLayout::Portrait, QMarginsF()));
        if (!paintPages(writer, layer))
            return QByteArray();
    }
    return buffer.data();
}

// A count below 1 gives an empty size, and a disc layer is square. A sheet takes its tallest
// page's height at `pixels` wide: a 210 x 297 mm page at 2000 pixels gives round(297 * 2000 / 210)
// = 2829, so 2000 x 2829. The height starts at 1 and is clamped to int.
QSize MadePngSize(const MakingSettings &settings, MadeLayer layer, int pixels, SheetPlan plan)
{
    if (pixels < 1)
        return QSize();
    if (layer != MadeLayer::Sheet)
        return QSize(pixels, pixels);
    const DiscSizes discs{settings.frontDiameterMm(), settings.textDiameterMm()};
    double height = 1;
    for (const MadePage &page : LayOutPages(layer, discs, settings.pageSize().size(QPageSize::Millimeter), false, plan))
        height = std::max(height, std::round(page.sizeMm.height() * pixels / page.sizeMm.width()));
    return QSize(pixels, int(std::clamp(height, 1.0, double(INT_MAX))));
}

QImage MadeWheel::png(MadeLayer layer, int pixels)
{
    // An empty QImage when no picture was made.
    std::vector<QImage> pages = pngPages(layer, pixels);
    return pages.empty() ? QImage() : pages.front();
}

std::vector<QImage> MadeWheel::pngPages(MadeLayer layer, int pixels)
{
    std::vector<QImage> pictures;
    if (pixels < 1)
        return pictures;
    const CutLines style = cutLinesFor(MadeFormat::Png);
    // A layer with a single disc is drawn by discPicture, with no page. A null picture leaves the
    // list empty.
    if (const std::optional<Disc> disc = MadeDisc(layer)) {
        QImage picture = discPicture(*disc, pixels, style);
        if (!picture.isNull())
            pictures.push_back(picture);
        return pictures;
    }
    const std::vector<MadePage> laid = pages(layer, pageMm(), false);
    for (size_t i = 0; i < laid.size(); ++i) {
        const MadePage &page = laid[i];
        const double dotsPerMm = pixels / page.sizeMm.width();
        // Every page picture takes the size of the tallest page, while its dots per millimetre
        // follow its own width.
        QImage picture(pngSize(layer, pixels), QImage::Format_RGB32);
        // An image that could not be allocated drops the whole set.
        if (picture.isNull())
            return {};
        picture.fill(Qt::white);
        // The resolution is kept as dots per metre, dots per millimetre times 1000.
        picture.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
        picture.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // A laser's hairline would vanish in a picture: it is one pixel wide here.
        const double cutWidth = style == CutLines::Laser ? 0.0 : scissorsLineMm;
        PainterPageTarget target(painter, QTransform::fromScale(dotsPerMm, dotsPerMm), cutPen(style, cutWidth));
        paintPage(target, laid, i, cutWidth);
        painter.end();
        // A cancel after any page drops all the pictures made so far.
        if (cancelled())
            return {};
        pictures.push_back(picture);
    }
    return pictures;
}

// The picture spans the disc's own cut diameter. The cells' square is the front diameter at the
// same dots per millimetre: a 180 mm text disc with a 150 mm front at 1800 pixels has 10 dots/mm,
// a 1500-pixel square and a 150-pixel offset. A cover fills the whole picture.
QImage MadeWheel::discPicture(Disc disc, int pixels, CutLines style)
{
    const double cutDiameter = discs().mm(disc);
    const double dotsPerMm = pixels / cutDiameter;
    // The cells' square: the front disc's size, in the middle of the picture.
    const int inner = IsCover(disc) ? pixels : std::max(1, int(std::lround(diameterMm_ * dotsPerMm)));
    LayerRenderer renderer(document_, Qt::black);
    renderer.setCancelFlag(cancel_);
    QImage picture(pixels, pixels, QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (disc) {
    case Disc::Front:
    case Disc::Back:
        renderer.PaintMadeFront(painter, pixels, FaceOf(disc));
        break;
    case Disc::Text:
    case Disc::TextBack: {
        // The text layer is drawn the way the text pictures are, which is far
        // quicker than turning and clipping each cell's text on the page.
        const QImage cells
            = renderer.CreateMadeTextPicture(inner, MakingTextScale(inner, settings_.diameter), FaceOf(disc));
        // A failed cells picture gives a null image.
        if (cells.isNull())
            return QImage();
        const double offset = (pixels - inner) / 2.0;
        if (inner < pixels) {
            // Only the disc itself: the square's corners would cover the ring.
            QPainterPath round;
            round.addEllipse(QRectF(offset, offset, inner, inner));
            painter.setClipPath(round);
        }
        painter.drawImage(QPointF(offset, offset), cells);
        painter.setClipping(false);
        break;
    }
    }
    // From here, drawing is in millimetres about the picture's centre, the same frame paintPage
    // uses for marks and cuts.
    const QTransform mm = QTransform::fromScale(dotsPerMm, dotsPerMm) * QTransform::fromTranslate(pixels / 2.0, pixels / 2.0);
    painter.setTransform(mm);
    grip_.paintMarks(painter, disc);
    const double cutWidth = style == CutLines::Laser ? 0.0 : scissorsLineMm;
    painter.setPen(cutPen(style, cutWidth));
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &cut : CutOutlines(document_, disc, grip_))
        painter.drawPath(cut);
    painter.end();
    picture.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    picture.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    // The renderer also sees the flag, but only this last check turns a cancel into a null image.
    return cancelled() ? QImage() : picture;
}
