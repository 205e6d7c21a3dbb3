#include "core/geometry/PolyLineList.h"

#include "core/geometry/TwoDConverter.h"

#include <QPainter>
#include <QPen>
#include <QVarLengthArray>
#include <algorithm>

namespace {

int usedLines(const PolyLineList &list)
{
    return std::max(0, std::min(list.nlines, static_cast<int>(list.lines.size())));
}

} // namespace

void PolyLineList::Init()
{
    nlines = 0;
    lines.clear();
}

void PolyLineList::append(const PolyLinePtr &line)
{
    const auto index = static_cast<size_t>(std::max(nlines, 0));
    if (lines.size() <= index)
        lines.resize(index + 1);
    lines[index] = line;
    nlines = static_cast<int>(index) + 1;
}

namespace {

// Draws polylines one after another exactly as PolyLine::draw does, but sets
// the painter's pen and brush only when they change: a canvas repaint draws
// thousands of polylines in a handful of colours, and each state change costs
// the raster engine more than filling a small polygon. The painter's own pen
// and brush are put back at the end.
class PolylinePainter
{
public:
    explicit PolylinePainter(QPainter &painter)
        : painter_(painter)
        , entryPen_(painter.pen())
        , entryBrush_(painter.brush())
        , outline_(entryPen_)
    {
        // The outline keeps the painter's width; only its colour is the polyline's.
        if (outline_.style() == Qt::NoPen)
            outline_.setStyle(Qt::SolidLine);
    }
    PolylinePainter(const PolylinePainter &) = delete;
    PolylinePainter &operator=(const PolylinePainter &) = delete;

    ~PolylinePainter()
    {
        if (changedPen_)
            painter_.setPen(entryPen_);
        if (changedBrush_)
            painter_.setBrush(entryBrush_);
    }

    void draw(const PolyLine &line, const TwoDConverter &conv)
    {
        const auto stored = std::min(line.xpoints.size(), line.ypoints.size());
        const int n = std::max(0, std::min(line.npoints, static_cast<int>(stored)));
        if (n == 0 || (!line.hasfill && !line.hasstroke))
            return;
        pixels_.resize(n);
        for (int i = 0; i < n; ++i) {
            int px = 0;
            int py = 0;
            conv.ConvertForOutput(line.xpoints[size_t(i)], line.ypoints[size_t(i)], px, py);
            pixels_[i] = QPoint(px, py);
        }
        if (line.hasfill) {
            usePen(Pen::None, QColor());
            useBrush(line.fill);
            painter_.drawPolygon(pixels_.constData(), n);
        }
        if (line.hasstroke && n >= 2) {
            usePen(Pen::Outline, line.stroke);
            painter_.drawPolyline(pixels_.constData(), n);
        }
    }

private:
    enum class Pen { Entry, None, Outline };

    void usePen(Pen kind, const QColor &colour)
    {
        if (pen_ == kind && (kind != Pen::Outline || outline_.color() == colour))
            return;
        if (kind == Pen::None) {
            painter_.setPen(Qt::NoPen);
        } else {
            outline_.setColor(colour);
            painter_.setPen(outline_);
        }
        pen_ = kind;
        changedPen_ = true;
    }

    void useBrush(const QColor &colour)
    {
        if (changedBrush_ && brushColour_ == colour)
            return;
        brushColour_ = colour;
        painter_.setBrush(colour);
        changedBrush_ = true;
    }

    QPainter &painter_;
    const QPen entryPen_;
    const QBrush entryBrush_;
    QPen outline_;
    Pen pen_ = Pen::Entry;
    QColor brushColour_;
    bool changedPen_ = false;
    bool changedBrush_ = false;
    // Boxes have five points, so this stays on the stack.
    QVarLengthArray<QPoint, 8> pixels_;
};

} // namespace

void PolyLineList::draw(QPainter &g, const TwoDConverter &conv) const
{
    const int n = usedLines(*this);
    PolylinePainter painter(g);
    for (int i = 0; i < n; ++i) {
        if (lines[i])
            painter.draw(*lines[i], conv);
    }
}

bool PolyLineList::atXY(float x, float y, float tol, QString &kind, int &lineIndex, int &partIndex) const
{
    bool found = false;
    const int n = usedLines(*this);
    // No early exit: a later match overwrites an earlier one, so the topmost
    // polyline under the point wins.
    for (int i = 0; i < n; ++i) {
        const PolyLine *line = lines[i].get();
        if (!line || line->locked || (!line->hasfill && !line->hasstroke))
            continue;
        const int corner = line->atPoint(x, y, tol);
        if (corner >= 0) {
            kind = QStringLiteral("point");
            lineIndex = i;
            partIndex = corner;
            found = true;
            continue;
        }
        const int edge = line->onEdge(x, y, tol);
        if (edge >= 0) {
            kind = QStringLiteral("edge");
            lineIndex = i;
            partIndex = edge;
            found = true;
            continue;
        }
        if (line->hasfill && line->IsInside(x, y)) {
            kind = QStringLiteral("polygon");
            lineIndex = i;
            partIndex = -1;
            found = true;
        }
    }
    return found;
}
