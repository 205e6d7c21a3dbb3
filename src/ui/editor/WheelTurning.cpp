#include "ui/editor/WheelTurning.h"

#include <QPainterPath>

#include "core/document/VolvelleDocument.h"
#include "core/layout/WindowOverlaps.h"
#include "core/document/PageSetup.h"
#include "core/render/LayerRenderer.h"

#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// One notch of a mouse wheel.
constexpr int wheelNotch = 120;

} // namespace

WheelTurning::WheelTurning(VolvelleDocument &document, LayerRenderer &renderer, QWidget &canvas)
    : QObject(&canvas)
    , document_(document)
    , renderer_(renderer)
    , canvas_(canvas)
    , settings_(document.pageSetup().making())
{
    label_ = new QLabel(&canvas);
    label_->setObjectName(QStringLiteral("RowShown"));
    label_->move(4, 2);
    label_->hide();

    QWidget *window = canvas.window();
    nextRow_ = new QShortcut(QKeySequence(Qt::Key_PageDown), window);
    previousRow_ = new QShortcut(QKeySequence(Qt::Key_PageUp), window);
    nextRow_->setEnabled(false);
    previousRow_->setEnabled(false);
    connect(nextRow_, &QShortcut::activated, this, [this] { step(1); });
    connect(previousRow_, &QShortcut::activated, this, [this] { step(-1); });

    connect(&document_, &VolvelleDocument::layoutContentChanged, this, &WheelTurning::contentChanged);
    connect(&document_, &QAbstractItemModel::modelReset, this, &WheelTurning::contentChanged);
    connect(&document_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (VolvelleDocument::IsTextChange(roles))
                    contentChanged();
            });
}

void WheelTurning::contentChanged()
{
    wheel_.invalidate();
    documentChanged_ = true;
    settings_ = document_.pageSetup().making();
    // A wheel with no window on its back has no back cover to look at.
    if (face() == Face::Back && !document_.isDoubleSided())
        setFace(Face::Front);
    const int rows = document_.rows();
    if (row_ >= rows)
        showRow(std::max(0, rows - 1));
    else
        setTurn(AssembledWheel::rowTurn(row_, rows));
    // With no rows left there is no turn to set, but the caption still changes.
    label_->setText(rowCaption());
    label_->adjustSize();
    if (active_)
        canvas_.update();
}

void WheelTurning::setFace(Face face)
{
    if (face == wheel_.face())
        return;
    wheel_.setFace(face);
    // A drag under way keeps the hand on the disc as it was seen.
    turning_ = false;
    label_->setText(rowCaption());
    label_->adjustSize();
    if (active_)
        canvas_.update();
    emit faceChanged(face);
}

void WheelTurning::setActive(bool active)
{
    active_ = active;
    wheel_.invalidateFront();
    documentChanged_ = true;
    nextRow_->setEnabled(active);
    previousRow_->setEnabled(active);
    turning_ = false;
    label_->setText(rowCaption());
    label_->adjustSize();
    label_->setVisible(active);
    canvas_.update();
}

QString WheelTurning::rowCaption() const
{
    // Turned over, the caption says so: the back cover may look much like the front.
    const QString side = face() == Face::Back ? QStringLiteral(", seen from the back") : QString();
    if (document_.rows() <= 0)
        return QStringLiteral("No rows") + side;
    return QStringLiteral("Row %1 of %2").arg(row_ + 1).arg(document_.rows()) + side;
}

void WheelTurning::setTurn(double degrees)
{
    turn_ = degrees;
    const int row = AssembledWheel::nearestRow(degrees, document_.rows());
    const bool changed = row != row_;
    row_ = row;
    label_->setText(rowCaption());
    label_->adjustSize();
    if (active_)
        canvas_.update();
    if (changed)
        emit rowChanged(row_);
}

void WheelTurning::showRow(int row)
{
    const int rows = document_.rows();
    if (rows <= 0)
        return;
    row = std::clamp(row, 0, rows - 1);
    // A drag passing a row selects it in the table, which must not snap the drag.
    if (row == row_ && (turning_ || turn_ == AssembledWheel::rowTurn(row, rows)))
        return;
    setTurn(AssembledWheel::rowTurn(row, rows));
}

void WheelTurning::step(int rows)
{
    const int count = document_.rows();
    if (count <= 0)
        return;
    showRow(((row_ + rows) % count + count) % count);
}

void WheelTurning::wheel(int angleDelta)
{
    // Wheels that report fractions of a notch turn once a whole notch is reached.
    wheelRemainder_ += angleDelta;
    const int notches = wheelRemainder_ / wheelNotch;
    wheelRemainder_ -= notches * wheelNotch;
    // Rolling towards oneself (a negative delta) moves on to the next row, as Page Down does.
    if (notches != 0)
        step(-notches);
}

double WheelTurning::pointerAngle(const QPoint &pixel) const
{
    // Clockwise on screen, as QPainter turns.
    return std::atan2(pixel.y() - turnCentre_.y(), pixel.x() - turnCentre_.x()) * 180.0 / M_PI;
}

bool WheelTurning::beginTurn(const QPoint &pixel, const QPointF &centre, double radius)
{
    const double dx = pixel.x() - centre.x();
    const double dy = pixel.y() - centre.y();
    if (!active_ || document_.rows() <= 0 || dx * dx + dy * dy > radius * radius)
        return false;
    turnCentre_ = centre;
    grabAngle_ = pointerAngle(pixel);
    grabTurn_ = turn_;
    turning_ = true;
    return true;
}

void WheelTurning::turnTo(const QPoint &pixel)
{
    // Seen from the back a turn of the disc shows mirrored: the hand's turn
    // counts the other way, so the disc on screen follows the hand.
    if (turning_)
        setTurn(grabTurn_ + RowTurnSign(face()) * (pointerAngle(pixel) - grabAngle_));
}

void WheelTurning::endTurn()
{
    if (!turning_)
        return;
    turning_ = false;
    const int rows = document_.rows();
    setTurn(AssembledWheel::rowTurn(AssembledWheel::nearestRow(turn_, rows), rows));
}

void WheelTurning::setFitReport(const FitReport &report)
{
    fit_ = report;
    if (active_)
        canvas_.update();
}

void WheelTurning::paint(QPainter &painter, const QPoint &origin, int size, qreal ratio, int curbox)
{
    const int pixels = int(std::lround(size * ratio));
    const MakingSettings &settings = settings_;
    const Length diameter = settings.diameter;
    const float textScale = MakingTextScale(pixels, diameter);
    if (!wheel_.isReady(pixels, textScale, curbox))
        wheel_.build(renderer_, document_, pixels, textScale, curbox);
    // The grip and the covering follow the document only: turning the wheel
    // over, a new size or selection keeps them.
    if (documentChanged_) {
        grip_.reset();
        covered_ = CoveredColumns(FindCoveredWindows(document_.boxes(), document_.columns(), document_.rows()),
                                  document_.columns());
        documentChanged_ = false;
    }
    wheel_.setDevicePixelRatio(ratio);
    if (!grip_) {
        grip_.emplace(document_, settings);
        rimFace_.reset();
    }
    if (rimFace_ != face()) {
        // The back cover's notches lie behind the front's, seen mirrored.
        rim_ = grip_->coverRim(face());
        QPainterPath disc;
        disc.addEllipse(QPointF(0, 0), grip_->frontRadiusMm(), grip_->frontRadiusMm());
        notches_ = disc.subtracted(rim_);
        rimFace_ = face();
    }
    const QPointF centre = QPointF(origin) + QPointF(size / 2.0, size / 2.0);
    const double pixelsPerMm = size / settings.frontDiameterMm();

    // Only the windows of the face seen are outlined.
    std::vector<int> outlined;
    for (int column = 0; column < document_.columns(); ++column)
        if (column < int(document_.boxes().size()) && document_.box(column).face == face()
            && ((column < int(covered_.size()) && covered_[size_t(column)])
                || (fit_.count() > 0 && !fit_.reason(row_, column).isEmpty())))
            outlined.push_back(column);
    wheel_.paint(painter, origin, turn_, outlined);
    paintRing(painter, centre, pixelsPerMm);
    paintGripOver(painter, centre, pixelsPerMm);
}

double WheelTurning::shownTurn() const
{
    return RowTurnSign(face()) * turn_;
}

void WheelTurning::paintRing(QPainter &painter, const QPointF &centre, double pixelsPerMm) const
{
    if (!grip_ || grip_->textRadiusMm() <= grip_->frontRadiusMm())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.rotate(shownTurn());
    painter.scale(pixelsPerMm, pixelsPerMm);
    // Only outside the front disc, over the text disc picture's square corners.
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), grip_->textRadiusMm(), grip_->textRadiusMm());
    ring.addEllipse(QPointF(0, 0), grip_->frontRadiusMm(), grip_->frontRadiusMm());
    painter.fillPath(ring, Qt::white);
    painter.setPen(QPen(Qt::darkGray, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), grip_->textRadiusMm(), grip_->textRadiusMm());
    painter.setClipPath(ring);
    grip_->paintMarks(painter, TextSideOf(face()));
    painter.restore();
}

void WheelTurning::paintGripOver(QPainter &painter, const QPointF &centre, double pixelsPerMm) const
{
    if (!grip_)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.scale(pixelsPerMm, pixelsPerMm);
    if (!grip_->notchAngles().isEmpty()) {
        // Through the notches the text disc shows, turned with its marks.
        painter.save();
        painter.setClipPath(notches_);
        painter.rotate(shownTurn());
        const QImage &text = wheel_.textDisc();
        const double mm = 2.0 * grip_->frontRadiusMm();
        painter.drawImage(QRectF(-mm / 2, -mm / 2, mm, mm), text);
        grip_->paintMarks(painter, TextSideOf(face()));
        painter.restore();
        painter.setPen(QPen(Qt::darkGray, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(rim_);
    }
    grip_->paintMarks(painter, CoverOf(face()));
    painter.restore();
}
