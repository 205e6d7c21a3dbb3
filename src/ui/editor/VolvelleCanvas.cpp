/*
 * Draws the document's boxes in a centred square and lets the mouse and arrow keys move, size and
 * turn them. Each paint rebuilds the coordinate converter from layerSize, renders the chosen disc
 * through the LayerRenderer or hands the assembled wheel to WheelTurning, and then marks that a
 * hit list exists. Presses, hovers and drags do nothing until that first paint, and after it they
 * test the renderer's current polyline list. A press picks a box and what to do with it. Each drag
 * step writes the box straight into the document, and finishDrag reports the drag's start and end
 * boxes through boxEdited. The window provides the selected box, the selection setter and the
 * shown face as callbacks.
 */
#include "ui/editor/VolvelleCanvas.h"

#include "core/document/PageSetup.h"

#include "core/document/VolvelleDocument.h"
#include "core/render/LayerRenderer.h"
#include "ui/editor/WheelTurning.h"

#include "core/document/BoxPlacement.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The distance atXY accepts around a line, in the same model units the converter gives for the
// pointer.
constexpr float kHitTolerance = 0.005f;
// Pixels taken off the shorter side of the canvas, half on each side of the layer square.
constexpr int kMargin = 10;
constexpr double kTurnSnapDegrees = 15.0;

BoxEdit editOf(const QString &dragwhat)
{
    // Maps the drag kind to the edit that is recorded; "box" and any other string count as a move.
    if (dragwhat == QLatin1String("size"))
        return BoxEdit::Size;
    if (dragwhat == QLatin1String("angle"))
        return BoxEdit::Turn;
    return BoxEdit::Move;
}

// Two cursor pictures of our own, drawn once: a double arrow for sizing and a
// curved arrow for turning, black with a white rim so they show on any fill.
QPixmap cursorPicture(const QPainterPath &shape)
{
    // A 4-pixel white stroke under a 2-pixel black one leaves a 1-pixel white rim on each side of
    // the black line.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape);
    return picture;
}

QPainterPath scalerShape()
{
    // A horizontal shaft from 6 to 26 with an arrowhead at each end, crossed by a vertical line
    // through the centre at 16.
    QPainterPath path;
    path.moveTo(6, 16);
    path.lineTo(26, 16);
    path.moveTo(6, 16);
    path.lineTo(11, 11);
    path.moveTo(6, 16);
    path.lineTo(11, 21);
    path.moveTo(26, 16);
    path.lineTo(21, 11);
    path.moveTo(26, 16);
    path.lineTo(21, 21);
    path.moveTo(16, 6);
    path.lineTo(16, 26);
    return path;
}

QPainterPath rotaterShape()
{
    QPainterPath path;
    // An arc on the 20-pixel circle, starting at 200 degrees and sweeping 250 degrees clockwise (a
    // negative sweep in Qt). Two short strokes at its end form the arrowhead.
    path.arcMoveTo(QRectF(6, 6, 20, 20), 200);
    path.arcTo(QRectF(6, 6, 20, 20), 200, -250);
    const QPointF end = path.currentPosition();
    path.moveTo(end);
    path.lineTo(end + QPointF(-6, -1));
    path.moveTo(end);
    path.lineTo(end + QPointF(1, -6));
    return path;
}

} // namespace

VolvelleCanvas::VolvelleCanvas(VolvelleDocument &document, LayerRenderer &renderer, QWidget *parent)
    : QWidget(parent)
    , document_(document)
    , renderer_(renderer)
    , currentBox_([] { return -1; })
    , selectBox_([](int) {})
    , shownFace_([] { return Face::Front; })
{
    setObjectName(QStringLiteral("Volvelle"));
    // Tracking lets hovering change the cursor while no button is held.
    setMouseTracking(true);
    // DrawVolvelle fills the whole rect with white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Sets up the converter before the first paint or press can use it.
    Event_Resized();
}

void VolvelleCanvas::setSelection(std::function<int()> currentBox, std::function<void(int)> selectBox)
{
    currentBox_ = std::move(currentBox);
    selectBox_ = std::move(selectBox);
}

void VolvelleCanvas::setShownFace(std::function<Face()> shownFace)
{
    shownFace_ = std::move(shownFace);
}

std::optional<Disc> VolvelleCanvas::drawnDisc() const
{
    if (showingPreview_)
        return previewDisc_;
    // No disc means WheelTurning draws the wheel; DrawVolvelle relies on turning_ being set
    // whenever this returns nullopt.
    if (view_ == LayerView::Assembled && turning_)
        return std::nullopt;
    // The text disc's side under the face shown; an assembled view without its wheel shows the front.
    if (view_ == LayerView::Text)
        return TextSideOf(shownFace_());
    return ShownDisc(view_).value_or(Disc::Front);
}

QString VolvelleCanvas::faceNote(Disc disc, bool doubleSided)
{
    switch (disc) {
    case Disc::Back:
        return tr("Back face, as seen with the wheel turned over");
    case Disc::TextBack:
        return tr("Back of the text disc, as seen with the wheel turned over");
    case Disc::Front:
        return doubleSided ? tr("Front face") : QString();
    case Disc::Text:
        return doubleSided ? tr("Front of the text disc") : QString();
    }
    return QString();
}

void VolvelleCanvas::showPreviewOnce(Disc textSide)
{
    showingPreview_ = true;
    previewDisc_ = textSide;
    repaint();
}

void VolvelleCanvas::setLayerView(LayerView view, WheelTurning *turning)
{
    view_ = view;
    turning_ = turning;
    turningWheel_ = false;
    update();
}

int VolvelleCanvas::layerSize() const
{
    const int whole = std::min(width(), height()) - kMargin;
    if (view_ != LayerView::Assembled)
        return whole;
    // The assembled wheel's text disc stands out around the front disc by its grip ring.
    const MakingSettings settings = turning_ ? turning_->making() : document_.pageSetup().making();
    // Example: a 510x600 canvas gives whole 500; with a 100 mm front disc and a 120 mm text disc,
    // int(500 * 100 / 120) = 416, so the larger text disc still spans 500 pixels.
    return int(whole * settings.frontDiameterMm() / settings.textDiameterMm());
}

QPoint VolvelleCanvas::layerOrigin() const
{
    const int size = layerSize();
    // Example: width 600, height 510 and size 500 give the corner (50, 5).
    return QPoint(width() / 2 - size / 2, height() / 2 - size / 2);
}

void VolvelleCanvas::toModel(const QPoint &pixel, float &x, float &y) const
{
    const QPoint origin = layerOrigin();
    // The pixel is made relative to the layer square's corner before conversion, so model
    // coordinates line up with the drawn picture.
    converter_.ConvertFromInput(pixel.x() - origin.x(), pixel.y() - origin.y(), x, y);
}

void VolvelleCanvas::Event_Resized()
{
    const int size = layerSize();
    converter_.SetupUniformTransform(size, size);
}

void VolvelleCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}

void VolvelleCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    DrawVolvelle(g);
}

void VolvelleCanvas::DrawVolvelle(QPainter &g)
{
    // The converter is rebuilt on every paint because layerSize also changes with the view and the
    // making settings, not only when the canvas is resized.
    Event_Resized();
    g.fillRect(rect(), Qt::white);
    const int size = layerSize();
    if (size > 0) {
        // Render at device pixels so the picture stays sharp on high-DPI screens.
        const qreal ratio = devicePixelRatioF();
        const std::optional<Disc> disc = drawnDisc();
        if (!disc) {
            // Returning here leaves showingPreview_ as it is; it is already false, because a
            // preview always has a disc.
            turning_->paint(g, layerOrigin(), size, ratio, currentBox_());
            listBuilt_ = true;
            return;
        }
        // Example: a 526-pixel layer at ratio 2 renders a 1052-pixel image, and setting the ratio
        // on the image draws it back at 526 logical pixels.
        const int pixels = int(std::lround(size * ratio));
        QImage picture;
        switch (*disc) {
        case Disc::Front:
        case Disc::Back:
            picture = renderer_.CreateFrontPage(pixels, true, currentBox_(), FaceOf(*disc));
            break;
        case Disc::Text:
        case Disc::TextBack:
            picture = renderer_.CreateTextPage(pixels, float(ratio), currentBox_(), FaceOf(*disc));
            break;
        }
        picture.setDevicePixelRatio(ratio);
        g.drawImage(layerOrigin(), picture);
        drawFaceNote(g, *disc);
        // From this point on, presses and hovers can test the renderer's list.
        listBuilt_ = true;
    }
    // A preview lasts for exactly one paint, even one where the layer has no size.
    showingPreview_ = false;
}

void VolvelleCanvas::drawFaceNote(QPainter &g, Disc disc)
{
    const QString note = faceNote(disc, document_.isDoubleSided());
    if (note.isEmpty())
        return;
    // In the corner the round disc leaves free, wrapped to stay off its rim.
    QFont font = g.font();
    font.setPointSizeF(9.0);
    g.setFont(font);
    // At least 100 pixels wide, or a quarter of the layer if that is wider; the text area is a
    // quarter of the canvas's height.
    const int width = std::max(100, layerSize() / 4);
    const QRect room(6, 4, width, height() / 4);
    g.setPen(QColor(70, 70, 70));
    g.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
}

bool VolvelleCanvas::Volvelle_MouseDown(const QPoint &pixel)
{
    if (!listBuilt_)
        return false;
    float mx = 0.0f;
    float my = 0.0f;
    toModel(pixel, mx, my);
    QString kind;
    int lineIndex = 0;
    int part = 0;
    bool hit = false;
    const PolyLineList &list = renderer_.currentList();
    const int current = currentBox_();
    // The selected box wins over any box lying above it.
    if (current >= 0 && current < document_.columns()) {
        // The selected box's line is copied into a one-line list so that atXY tests only that
        // line. The index atXY returns is then 0 in the copy, so it is set back to the line's own
        // number.
        const int own = document_.box(current).boxpolylinenumber;
        if (own >= 0 && own < list.nlines) {
            PolyLineList single;
            single.append(list.lines[size_t(own)]);
            if (single.atXY(mx, my, kHitTolerance, kind, lineIndex, part)) {
                lineIndex = own;
                hit = true;
            }
        }
    }
    if (!hit)
        hit = list.atXY(mx, my, kHitTolerance, kind, lineIndex, part);

    int column = -1;
    if (hit) {
        // Finds the column whose box drew the hit line; a hit on a line that no box owns counts as
        // a miss.
        for (int i = 0; i < document_.columns(); ++i) {
            if (document_.box(i).boxpolylinenumber == lineIndex) {
                column = i;
                break;
            }
        }
    }
    // A miss clears the selection and starts no drag.
    if (column < 0) {
        selectBox_(-1);
        update();
        return false;
    }
    // The last position gives the change for each move; the start box and start point let
    // finishDrag report, or restore, the whole drag.
    draglastx_ = mx;
    draglasty_ = my;
    selectBox_(column);
    dragColumn_ = column;
    dragStartBox_ = document_.box(column);
    dragStartX_ = mx;
    dragStartY_ = my;
    // A hit inside the polygon moves the box, a hit on an edge sizes it by that edge's number, and
    // any other kind turns it.
    if (kind == QLatin1String("polygon")) {
        dragwhat_ = QStringLiteral("box");
    } else if (kind == QLatin1String("edge")) {
        dragwhat_ = QStringLiteral("size");
        dragNthPt_ = part;
    } else {
        dragwhat_ = QStringLiteral("angle");
    }
    update();
    return true;
}

void VolvelleCanvas::DoMouseDrag(const QPoint &pixel, bool snapAngle)
{
    float mx = 0.0f;
    float my = 0.0f;
    toModel(pixel, mx, my);
    // Nothing happens unless the pointer moved in model units.
    if (mx == draglastx_ && my == draglasty_)
        return;
    const int b = currentBox_();
    // The box is read again through currentBox_ on each move, so a drag stops changing anything
    // once the selection leaves the shown face.
    if (b < 0 || b >= document_.columns())
        return;
    // Changes are measured from the previous move, so each step adds only what is new.
    const float dx = mx - draglastx_;
    const float dy = my - draglasty_;
    Box box = document_.box(b);
    if (dragwhat_ == QLatin1String("box")) {
        box.boxx += dx;
        box.boxy += dy;
    } else if (dragwhat_ == QLatin1String("size")) {
        // Edges 0 and 3 move the origin and shrink the size by the same amount, which keeps the
        // opposite side fixed. Example: on edge 0, dy 0.1 with boxy 0.2 and boxdy 0.5 gives 0.3
        // and 0.4, and boxy + boxdy stays 0.7. Edges 1 and 2 change only the size.
        switch (dragNthPt_) {
        case 0:
            box.boxy += dy;
            box.boxdy -= dy;
            break;
        case 1:
            box.boxdx += dx;
            break;
        case 2:
            box.boxdy += dy;
            break;
        case 3:
            box.boxx += dx;
            box.boxdx -= dx;
            break;
        default:
            break;
        }
    } else if (dragwhat_ == QLatin1String("angle")) {
        // The angle is absolute, not added up: the direction in radians from the box's (boxx,
        // boxy) to the pointer.
        box.boxorientation = float(std::atan2(double(my) - box.boxy, double(mx) - box.boxx));
        if (snapAngle)
            box.boxorientation = SnapAngle(box.boxorientation, kTurnSnapDegrees);
    }
    draglastx_ = mx;
    draglasty_ = my;
    // No history step is made here; finishDrag reports the whole drag once it ends.
    document_.setBox(b, box);
    update();
}

void VolvelleCanvas::Volvelle_MouseMove(const QPoint &pixel)
{
    if (!listBuilt_)
        return;
    // Keeps the converter in step before the hover test.
    Event_Resized();
    float mx = 0.0f;
    float my = 0.0f;
    toModel(pixel, mx, my);
    QString kind;
    int lineIndex = 0;
    int part = 0;
    // A miss clears the kind, which gives the arrow cursor.
    if (!renderer_.currentList().atXY(mx, my, kHitTolerance, kind, lineIndex, part))
        kind.clear();
    if (kind == QLatin1String("edge"))
        setCursor(scalerCursor());
    else if (kind == QLatin1String("point"))
        setCursor(rotaterCursor());
    else
        setCursor(Qt::ArrowCursor);
}

void VolvelleCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A box under the pointer takes the press first; only a press that misses every box in the
    // assembled view can start turning the wheel.
    dragging_ = Volvelle_MouseDown(event->position().toPoint());
    if (!dragging_ && view_ == LayerView::Assembled && turning_) {
        const QPointF centre = QPointF(layerOrigin()) + QPointF(layerSize() / 2.0, layerSize() / 2.0);
        const MakingSettings settings = document_.pageSetup().making();
        // The text disc's radius in canvas pixels: the layer square holds the front disc, and the
        // text disc is larger by the ratio of the diameters. Example: layerSize 416 with 100 mm
        // and 120 mm gives 208 * 1.2 = 249.6.
        const double textRadius = layerSize() / 2.0 * settings.textDiameterMm() / settings.frontDiameterMm();
        turningWheel_ = turning_->beginTurn(event->position().toPoint(), centre, textRadius);
    }
}

void VolvelleCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // A wheel turn takes the move first, then a box drag; otherwise the move only updates the
    // hover cursor.
    if (turningWheel_ && (event->buttons() & Qt::LeftButton))
        turning_->turnTo(event->position().toPoint());
    else if (dragging_ && (event->buttons() & Qt::LeftButton))
        DoMouseDrag(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
    else
        Volvelle_MouseMove(event->position().toPoint());
}

void VolvelleCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && turningWheel_) {
        turningWheel_ = false;
        // The release point is applied before endTurn, so the turn ends where the button came up.
        turning_->turnTo(event->position().toPoint());
        turning_->endTurn();
        return;
    }
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // The release point is applied as a last drag step before the drag is reported.
    DoMouseDrag(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
    finishDrag();
}

void VolvelleCanvas::finishDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    // Nothing is reported if the dragged column no longer exists.
    if (dragColumn_ >= 0 && dragColumn_ < document_.columns()) {
        // Float steps away and back need not cancel to the last bit: a drag
        // that ended where it began leaves the box exactly as it was.
        if (draglastx_ == dragStartX_ && draglasty_ == dragStartY_)
            document_.setBox(dragColumn_, dragStartBox_);
        emit boxEdited(dragColumn_, dragStartBox_, document_.box(dragColumn_), editOf(dragwhat_));
    }
    dragColumn_ = -1;
}

void VolvelleCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press before this one has already picked the box under the pointer.
    const int current = currentBox_();
    // The second press is tested again, and the signal goes out only when it hits the box that was
    // already selected.
    if (Volvelle_MouseDown(event->position().toPoint()) && currentBox_() == current)
        emit boxDoubleClicked(current);
    // A double click never leaves a drag under way.
    dragging_ = false;
    dragColumn_ = -1;
}

void VolvelleCanvas::keyPressEvent(QKeyEvent *event)
{
    const int column = currentBox_();
    const int size = layerSize();
    int stepX = 0;
    int stepY = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        stepX = -1;
        break;
    case Qt::Key_Right:
        stepX = 1;
        break;
    case Qt::Key_Up:
        // Up adds to boxy and Down subtracts from it.
        stepY = 1;
        break;
    case Qt::Key_Down:
        stepY = -1;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys with no box selected on the shown face, no layer or a drag under way go to the
    // base class.
    if (column < 0 || column >= document_.columns() || size <= 0 || dragging_) {
        QWidget::keyPressEvent(event);
        return;
    }
    // One canvas pixel is two disc units over the layer's edge.
    const float pixels = (event->modifiers() & Qt::ShiftModifier) ? 10.0f : 1.0f;
    // Example: a layer of 400 pixels gives 0.005 per pixel, so one press moves 0.005, or 0.05 with
    // Shift.
    const float unit = 2.0f / float(size);
    const Box before = document_.box(column);
    Box after = before;
    after.boxx += float(stepX) * pixels * unit;
    after.boxy += float(stepY) * pixels * unit;
    // The document is not written here; the new box reaches it only through whatever handles
    // boxEdited.
    emit boxEdited(column, before, after, BoxEdit::Move);
    update();
    event->accept();
}

void VolvelleCanvas::wheelEvent(QWheelEvent *event)
{
    // Outside the assembled view, wheel scrolling is left to the base class.
    if (view_ != LayerView::Assembled || !turning_) {
        QWidget::wheelEvent(event);
        return;
    }
    turning_->wheel(event->angleDelta().y());
    event->accept();
}

const QCursor &VolvelleCanvas::scalerCursor()
{
    // Built on first use, once per canvas, with its hotspot at the centre of the 32-pixel picture.
    if (!scaler_)
        scaler_.emplace(cursorPicture(scalerShape()), 16, 16);
    return *scaler_;
}

const QCursor &VolvelleCanvas::rotaterCursor()
{
    if (!rotater_)
        rotater_.emplace(cursorPicture(rotaterShape()), 16, 16);
    return *rotater_;
}
