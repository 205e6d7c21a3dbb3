/*
 * Places the pointer, notches and row marks that line a made wheel's discs up with its rows,
 * keeping them clear of every window on either face. The constructor does all the deciding: it
 * measures how far the windows reach and sets the band the marks may use. It then searches for a
 * pointer angle and chooses notches, or leaves the marks out and records why in note_. The
 * painting and shape methods only read that state, mirroring angles for the back face, so each
 * face's drawing lines up with the other face's.
 */
#include "core/making/WheelGrip.h"

#include "core/document/VolvelleDocument.h"
#include "core/making/CutOutlines.h"
#include "core/render/CellPicture.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kClearMm = MakingSettings::markClearMm;
constexpr double kPointerHalfWidthMm = 1.6;
constexpr double kLineMm = 0.2;
constexpr double kFirstRowLineMm = 0.4;
// Ticks on the ring, from its inner edge outwards; labels beyond them.
constexpr double kTickFromMm = 0.8;
constexpr double kTickToMm = 2.8;
constexpr double kFirstTickToMm = 3.6;
constexpr double kLabelRadiusMm = 5.4;
constexpr double kLabelHeightMm = 2.2;
constexpr double kDigitWidthMm = 1.5;
// A band narrower than this shows no tick a person can read.
constexpr double kNarrowestBandMm = 1.5;
// Text is laid out in hundredths of a millimetre (font sizes are whole units).
constexpr double kTextUnitMm = 0.01;

// Angles run anticlockwise from the positive x axis; y is negated because page y grows downwards.
QPointF onPage(double angle, double radius)
{
    return QPointF(std::cos(angle) * radius, -std::sin(angle) * radius);
}

// An angle seen from the front, as seen from `face`.
double seenFrom(Face face, double angle)
{
    // Mirrors across the vertical axis, the same x-to-minus-x flip bothFacesWindows uses: an angle
    // of 0 (to the right) becomes pi (to the left).
    return face == Face::Back ? kPi - angle : angle;
}

// The front's and the back's windows, all seen from the front.
QList<QPolygonF> bothFacesWindows(VolvelleDocument &document, double diameterMm)
{
    QList<QPolygonF> windows = WindowOutlines(document, diameterMm, Face::Front);
    // The back's windows are mirrored so that all windows share the front's coordinates and one
    // clearance test covers both faces.
    for (QPolygonF window : WindowOutlines(document, diameterMm, Face::Back)) {
        for (QPointF &p : window)
            p.setX(-p.x());
        windows << window;
    }
    return windows;
}

QPen linePen(double width)
{
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The smallest label step (1, 2, 5, 10, 20, 50, ...) at which labels `spacing`
// apart per row leave room for `width`.
int labelStep(double spacingMm, double widthMm)
{
    // The loop stops at the first of 1, 2, 5, 10, 20, 50, ... that fits. For example, a spacing of
    // 2 mm and a width of 4 mm fails at 1 and returns 2. A step above 100000 ends the search
    // whatever fits.
    for (int step = 1;; step *= 10) {
        for (int factor : {1, 2, 5}) {
            if (spacingMm * step * factor >= widthMm || step > 100000)
                return step * factor;
        }
    }
}

} // namespace

WheelGrip::WheelGrip(VolvelleDocument &document, const MakingSettings &settings)
    : settings_(settings)
    , frontRadius_(settings.frontDiameterMm() / 2.0)
    , textRadius_(settings.textDiameterMm() / 2.0)
    , rows_(std::max(0, document.rows()))
    , windows_(bothFacesWindows(document, settings.frontDiameterMm()))
{
    // windowReach_ becomes the distance of the farthest window corner from the centre.
    for (const QPolygonF &window : windows_) {
        for (const QPointF &p : window)
            windowReach_ = std::max(windowReach_, std::hypot(p.x(), p.y()));
    }
    if (settings.grip == Grip::None) {
        note_ = QStringLiteral("No grip: row marks left out");
        return;
    }
    if (rows_ < 1) {
        note_ = QStringLiteral("No rows: row marks left out");
        return;
    }

    if (settings.grip == Grip::Notches) {
        bandOuter_ = frontRadius_ - kTickFromMm;
        // Notch ticks lie between the notch floor and the rim, each edge kept back by the tick
        // inset, and the inner edge is also kept clear of the windows' reach.
        bandInner_ = std::max(frontRadius_ - MakingSettings::notchDepthMm + kTickFromMm, windowReach_ + kClearMm);
    }
    // A ring needs no band inside the cover, so only notches can run out of room here.
    const bool bandFree = settings.grip == Grip::Ring || bandOuter_ - bandInner_ >= kNarrowestBandMm;

    // The pointer goes where row 1 meets its first window, or as near as it
    // can without covering a window.
    const double start = AlignmentAngle(document);
    constexpr int steps = 720;
    bool found = false;
    for (int i = 0; i <= steps && !found; ++i) {
        // The angles tried alternate sides in half-degree steps: start, start minus one step,
        // start plus one step, start minus two steps, and so on. The nearest clear angle wins, and
        // i = 720 reaches half a turn either way.
        const double angle = start + (i % 2 == 0 ? 1 : -1) * ((i + 1) / 2) * (kPi / (steps / 2.0));
        if (!covers(pointerArea(angle, kClearMm))) {
            pointerAngle_ = angle;
            found = true;
        }
    }
    // Only a clear pointer angle gets notches; the first notch always goes at the pointer.
    if (settings.grip == Grip::Notches && found) {
        notches_ << pointerAngle_;
        // A second notch opposite, for the other thumb, where it is clear of windows.
        if (!covers(notch(pointerAngle_ + kPi)))
            notches_ << pointerAngle_ + kPi;
    }
    // The clear-angle check comes before the band check, so a wheel failing both reports that the
    // windows reach the rim.
    if (!found) {
        note_ = QStringLiteral("Row marks left out: windows reach the rim all round");
        return;
    }
    if (!bandFree) {
        note_ = QStringLiteral("Row marks left out: windows reach too near the notch");
        return;
    }
    marksShown_ = true;
}

double WheelGrip::pointerAngle(Face face) const
{
    return seenFrom(face, pointerAngle_);
}

double WheelGrip::rowMarkAngle(int row, Face face) const
{
    // Rows are spread evenly over a full turn from the pointer: with 12 rows, row 3 lies a quarter
    // turn away.
    const double step = rows_ > 0 ? 2.0 * kPi * double(row) / double(rows_) : 0.0;
    return pointerAngle(face) + RowTurnSign(face) * step;
}

QPainterPath WheelGrip::notch(double angle) const
{
    QPainterPath path;
    // A circle of the notch depth centred on the rim, so it bites that far into the disc.
    path.addEllipse(onPage(angle, frontRadius_), MakingSettings::notchDepthMm, MakingSettings::notchDepthMm);
    return path;
}

double WheelGrip::radiusMm(Disc disc) const
{
    return IsCover(disc) ? frontRadius_ : textRadius_;
}

QPainterPath WheelGrip::coverRim(Face face) const
{
    QPainterPath rim;
    rim.addEllipse(QPointF(0, 0), frontRadius_, frontRadius_);
    for (double angle : notches_)
        rim = rim.subtracted(notch(seenFrom(face, angle)));
    return rim;
}

bool WheelGrip::covers(const QPainterPath &area) const
{
    for (const QPolygonF &window : windows_) {
        QPainterPath path;
        path.addPolygon(window);
        // Any overlap at all with any window counts as covering it.
        if (path.intersects(area))
            return true;
    }
    return false;
}

QPolygonF WheelGrip::pointerShape(Face face) const
{
    if (!marksShown_)
        return QPolygonF();
    const double a = pointerAngle(face);
    const QPointF across = onPage(a + kPi / 2.0, kPointerHalfWidthMm);
    // With notches the triangle sits below the notch floor, its tip clear of the floor; with a
    // ring its tip stops one line width inside the rim.
    if (settings_.grip == Grip::Notches) {
        // Below the notch's floor, pointing into it.
        const double floor = frontRadius_ - MakingSettings::notchDepthMm;
        const QPointF base = onPage(a, floor - MakingSettings::pointerDepthMm + kClearMm);
        return QPolygonF({onPage(a, floor - kClearMm), base + across, base - across});
    }
    const QPointF base = onPage(a, frontRadius_ - MakingSettings::pointerDepthMm);
    return QPolygonF({onPage(a, frontRadius_ - kLineMm), base + across, base - across});
}

QPainterPath WheelGrip::pointerArea(double angle, double clearMm) const
{
    // The pointer's place, widened by the clearance all round.
    QPainterPath area;
    const QPointF across = onPage(angle + kPi / 2.0, kPointerHalfWidthMm + clearMm);
    const double outer = frontRadius_ + clearMm;
    // The area runs from below the pointer's base out past the rim, so the clearance also holds at
    // the edge of the disc.
    const double inner = settings_.grip == Grip::Notches
                             ? frontRadius_ - MakingSettings::notchDepthMm - MakingSettings::pointerDepthMm - clearMm
                             : frontRadius_ - MakingSettings::pointerDepthMm - clearMm;
    area.addPolygon(QPolygonF({onPage(angle, inner) + across, onPage(angle, outer) + across,
                               onPage(angle, outer) - across, onPage(angle, inner) - across}));
    area.closeSubpath();
    if (settings_.grip == Grip::Notches) {
        QPainterPath wide;
        wide.addEllipse(onPage(angle, frontRadius_), MakingSettings::notchDepthMm + clearMm,
                        MakingSettings::notchDepthMm + clearMm);
        // The notch, widened by the clearance, is added so that the notch too must stay clear of
        // windows.
        area = area.united(wide);
    }
    return area;
}

void WheelGrip::paintMarks(QPainter &painter, Disc disc) const
{
    switch (disc) {
    case Disc::Front:
    case Disc::Back:
        // Covers carry only the pointer; the text disc's two sides carry the row ticks and labels.
        paintPointer(painter, FaceOf(disc));
        return;
    case Disc::Text:
    case Disc::TextBack:
        paintTextMarks(painter, FaceOf(disc));
        return;
    }
}

void WheelGrip::paintPointer(QPainter &painter, Face face) const
{
    if (!marksShown_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(pointerShape(face));
    painter.restore();
}

void WheelGrip::paintTextMarks(QPainter &painter, Face face) const
{
    if (!marksShown_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const bool ring = settings_.grip == Grip::Ring;
    const double from = ring ? frontRadius_ + kTickFromMm : bandInner_;
    const double to = ring ? frontRadius_ + kTickToMm : bandOuter_;
    QPainterPath ticks;
    // Row 0 is skipped here and drawn below with a thicker line (longer on a ring), so the first
    // row stands out.
    for (int row = 1; row < rows_; ++row) {
        const double a = rowMarkAngle(row, face);
        ticks.moveTo(onPage(a, from));
        ticks.lineTo(onPage(a, to));
    }
    painter.setPen(linePen(kLineMm));
    painter.drawPath(ticks);
    painter.setPen(linePen(kFirstRowLineMm));
    painter.drawLine(onPage(rowMarkAngle(0, face), from),
                     onPage(rowMarkAngle(0, face), ring ? frontRadius_ + kFirstTickToMm : to));

    if (ring && CanUseFonts()) {
        // Row numbers across the ring, as often as they have room.
        const double radius = frontRadius_ + kLabelRadiusMm;
        // The arc length between neighbouring rows at the label radius.
        const double spacing = 2.0 * kPi * radius / rows_;
        const int digits = int(QString::number(rows_).size());
        const int step = labelStep(spacing, digits * kDigitWidthMm + 1.0);
        QFont font = CellFont(QString(), 6.0f, 1.0f);
        // The font size is a whole number of hundredths of a millimetre (220 for 2.2 mm), which
        // the scale below turns back into millimetres.
        font.setPixelSize(int(std::lround(kLabelHeightMm / kTextUnitMm)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int row = 0; row < rows_; row += step) {
            // The last label would crowd row 1's.
            if (row > 0 && rows_ - row < step)
                break;
            const double a = rowMarkAngle(row, face);
            painter.save();
            painter.translate(onPage(a, radius));
            // The angle is turned into degrees for rotate, and the 90-degree offset turns each
            // label so its top faces the rim.
            painter.rotate(90.0 - a * 180.0 / kPi); // the text's top faces the rim
            painter.scale(kTextUnitMm, kTextUnitMm);
            const QString label = QString::number(row + 1);
            if (settings_.textAsOutlines) {
                // Glyphs as paths, centred as the text would be.
                QPainterPath glyphs;
                glyphs.addText(0, 0, font, label);
                const QRectF box = glyphs.boundingRect();
                // Outlines are centred on their own bounding box, since a path has no text
                // alignment.
                painter.fillPath(glyphs.translated(-box.center()), Qt::black);
            } else {
                // The box allows one digit more than the longest label and 1.6 times the label
                // height, in the same hundredth-millimetre units.
                const double w = (digits + 1) * kDigitWidthMm / kTextUnitMm;
                const double h = kLabelHeightMm * 1.6 / kTextUnitMm;
                painter.drawText(QRectF(-w / 2, -h / 2, w, h), Qt::AlignCenter, label);
            }
            painter.restore();
        }
    }
    painter.restore();
}
