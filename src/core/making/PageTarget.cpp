/*
 * Implements the two page targets: one draws straight onto a Qt painter, and the other collects
 * SVG fragments from one generator per part and joins them into one Inkscape document. Callers
 * pair begin with end and beginCells with endCells. The painter target relies on save and restore
 * for each pair. The SVG target keeps the printed bodies, the clip definitions and the cut paths
 * in separate buffers that document() assembles at the end.
 */
#include "core/making/PageTarget.h"

#include <QBuffer>
#include <QSvgGenerator>

namespace {

QString number(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

PainterPageTarget::PainterPageTarget(QPainter &painter, const QTransform &toDevice, const QPen &cutPen)
    : painter_(painter)
    , toDevice_(toDevice)
    , cutPen_(cutPen)
{
}

QPainter &PainterPageTarget::begin(const QTransform &local)
{
    painter_.save();
    // Qt composes left to right, so `local` is applied first and the page-to-device mapping after
    // it.
    painter_.setTransform(local * toDevice_);
    return painter_;
}

void PainterPageTarget::end()
{
    painter_.restore();
}

CellCanvas &PainterPageTarget::beginCells(const QTransform &layer)
{
    begin(layer);
    // The canvas draws through the painter that begin() has just set up, so the layer transform
    // holds for every cell.
    cells_ = std::make_unique<ClippingCellCanvas>(painter_);
    return *cells_;
}

void PainterPageTarget::endCells()
{
    // The canvas is dropped before end() restores the painter it uses.
    cells_.reset();
    end();
}

void PainterPageTarget::cut(const QPainterPath &path, double widthMm)
{
    painter_.save();
    // Cut paths are already in page millimetres, so only the device mapping applies, not any
    // layer's transform.
    painter_.setTransform(toDevice_);
    QPen pen = cutPen_;
    // A zero-width pen is left as it is, so it stays one device pixel wide; any other width is
    // replaced by the width asked for.
    if (pen.widthF() > 0)
        pen.setWidthF(widthMm);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    painter_.restore();
}

// One generator's drawing, kept until its body is taken.
class SvgPageTarget::Part
{
public:
    explicit Part(const QTransform &transform)
    {
        buffer.open(QIODevice::WriteOnly);
        generator.setOutputDevice(&buffer);
        // At 72 dots per inch one user unit of the generator is one point.
        generator.setResolution(72);
        painter.begin(&generator);
        painter.setTransform(transform);
    }

    // What the generator drew, without its header, title and closing tag.
    QByteArray body()
    {
        // Ending the painter makes the generator write the whole SVG into the buffer.
        painter.end();
        const QByteArray &svg = buffer.data();
        const QByteArray defsEnd("</defs>\n");
        qsizetype from = svg.indexOf(defsEnd);
        // Without a defs section the body starts at the beginning; with no closing tag after it
        // the body is empty.
        from = from < 0 ? 0 : from + defsEnd.size();
        const qsizetype to = svg.lastIndexOf("</svg>");
        return to > from ? svg.mid(from, to - from) : QByteArray();
    }

    QBuffer buffer;
    QSvgGenerator generator;
    // Declared last so it is destroyed first, while its generator and buffer still exist.
    QPainter painter;
};

SvgPageTarget::SvgPageTarget(const QColor &cutColour)
    : cutColour_(cutColour)
{
}

SvgPageTarget::~SvgPageTarget() = default;

QPainter &SvgPageTarget::begin(const QTransform &local)
{
    // The page offset is applied after the part's own mapping, so stacked pages move down as a
    // whole.
    part_ = std::make_unique<Part>(local * offset_);
    return part_->painter;
}

void SvgPageTarget::end()
{
    if (!part_)
        return;
    // Bodies are appended in call order, so later parts are painted over earlier ones in the SVG.
    print_ += part_->body();
    part_.reset();
}

CellCanvas &SvgPageTarget::beginCells(const QTransform &layer)
{
    // Only the transform is stored; each cell gets its own part in beginCell.
    cellLayer_ = layer * offset_;
    return *this;
}

void SvgPageTarget::endCells() {}

QPainter &SvgPageTarget::beginCell(const QTransform &place, const QSize &cell)
{
    // The cell's pixel rectangle is carried through its place, the layer and the page offset, so
    // the clip is set in page millimetres.
    const QTransform toPage = place * cellLayer_;
    QPainterPath area;
    area.addPolygon(toPage.map(QPolygonF(QRectF(QPointF(0, 0), QSizeF(cell)))));
    area.closeSubpath();
    // Ids run c1, c2, and so on, one per cell for the life of this target, so no two clip paths
    // share an id.
    clip_ = QStringLiteral("c%1").arg(++clips_);
    defs_ += QStringLiteral("<clipPath id=\"%1\"><path d=\"%2\"/></clipPath>\n").arg(clip_, SvgPathData(area)).toUtf8();
    part_ = std::make_unique<Part>(toPage);
    return part_->painter;
}

void SvgPageTarget::endCell()
{
    // The cell's body goes inside a group clipped by the path just defined in beginCell.
    print_ += QStringLiteral("<g clip-path=\"url(#%1)\">\n").arg(clip_).toUtf8();
    end();
    print_ += "</g>\n";
}

void SvgPageTarget::cut(const QPainterPath &path, double widthMm)
{
    // The colour is written as upper-case hex, for example "#FF0000" for the default red.
    cuts_ += QStringLiteral("<path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"%3\"/>\n")
                 .arg(SvgPathData(offset_.map(path)), cutColour_.name(QColor::HexRgb).toUpper(), number(widthMm))
                 .toUtf8();
}

QByteArray SvgPageTarget::document() const
{
    // The SVG's own width and height come from the first page only; the other pages are known only
    // through the Inkscape page list.
    const QSizeF first = pages_.empty() ? QSizeF() : pages_.front().size();
    const QString w = number(first.width());
    const QString h = number(first.height());
    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // Width and height in millimetres with a viewBox of the same numbers make one user unit one
    // millimetre.
    svg += QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\"\n").arg(w, h).toUtf8();
    svg += " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n"
           " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"\n"
           " xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" version=\"1.1\">\n";
    svg += "<sodipodi:namedview id=\"namedview\" inkscape:document-units=\"mm\">\n";
    for (size_t i = 0; i < pages_.size(); ++i) {
        const QRectF &page = pages_[i];
        svg += QStringLiteral("<inkscape:page id=\"page%1\" x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\"/>\n")
                   .arg(i + 1)
                   .arg(number(page.x()), number(page.y()), number(page.width()), number(page.height()))
                   .toUtf8();
    }
    svg += "</sodipodi:namedview>\n";
    svg += "<defs>\n" + defs_ + "</defs>\n";
    // The Print layer comes before the Cut layer, so cut lines lie on top of everything printed.
    svg += "<g id=\"print\" inkscape:groupmode=\"layer\" inkscape:label=\"Print\">\n" + print_ + "</g>\n";
    svg += "<g id=\"cut\" inkscape:groupmode=\"layer\" inkscape:label=\"Cut\">\n" + cuts_ + "</g>\n";
    svg += "</svg>\n";
    return svg;
}

QString SvgPathData(const QPainterPath &path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // Each new subpath first closes the one before it with Z.
            if (!d.isEmpty())
                d += QStringLiteral("Z ");
            d += QStringLiteral("M") + number(e.x) + QLatin1Char(',') + number(e.y) + QLatin1Char(' ');
        } else if (e.isLineTo()) {
            d += QStringLiteral("L") + number(e.x) + QLatin1Char(',') + number(e.y) + QLatin1Char(' ');
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += QStringLiteral("C") + number(e.x) + QLatin1Char(',') + number(e.y) + QLatin1Char(' ')
                 + number(c2.x) + QLatin1Char(',') + number(c2.y) + QLatin1Char(' ') + number(to.x)
                 + QLatin1Char(',') + number(to.y) + QLatin1Char(' ');
            i += 2;
        }
    }
    // The last subpath is closed too, so every subpath in the data ends in Z.
    if (!d.isEmpty())
        d += QLatin1Char('Z');
    return d;
}
