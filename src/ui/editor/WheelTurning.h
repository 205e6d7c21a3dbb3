#pragma once

#include "core/render/AssembledWheel.h"
#include "core/render/FitCheck.h"
#include "core/document/PageSetup.h"
#include "core/making/WheelGrip.h"

#include <QObject>
#include <QPainterPath>
#include <QPoint>
#include <optional>

class LayerRenderer;
class QLabel;
class QPainter;
class QShortcut;
class QWidget;
class VolvelleDocument;

// The assembled view's wheel on one canvas: which row shows in the windows,
// turning by keys, the mouse wheel and dragging on the disc, the "Row 5 of
// 12" label in the canvas's corner, which face is looked at, and the drawn
// pictures (redrawn only when the document or the canvas size changes, never
// for a turn or for turning the wheel over).
class WheelTurning : public QObject
{
    Q_OBJECT

public:
    WheelTurning(VolvelleDocument &document, LayerRenderer &renderer, QWidget &canvas);

    // Shows or hides the label and arms Page Up / Page Down.
    void setActive(bool active);

    int row() const { return row_; }
    // Turns the wheel over: the same disc at the same row, seen from `face`.
    void setFace(Face face);
    Face face() const { return wheel_.face(); }
    // The making settings of the document as it is: the wheel's diameters.
    const MakingSettings &making() const { return settings_; }
    // Turns the text disc so that row shows (clamped to the rows there are).
    void showRow(int row);
    // Turns by whole rows, wrapping round the wheel.
    void step(int rows);
    // A mouse wheel's angle delta (in eighths of a degree).
    void wheel(int angleDelta);

    // Starts turning when the press is on the disc; `centre` and `radius` are the disc's on the canvas.
    bool beginTurn(const QPoint &pixel, const QPointF &centre, double radius);
    void turnTo(const QPoint &pixel);
    // Snaps to the nearest row.
    void endTurn();

    // The cells whose windows are outlined when their row shows.
    void setFitReport(const FitReport &report);

    // One frame of the assembled wheel into the layer square at `origin`.
    void paint(QPainter &painter, const QPoint &origin, int size, qreal ratio, int curbox);

    QString rowCaption() const;

signals:
    void rowChanged(int row);
    // The wheel was turned over, by a command or because its back went away.
    void faceChanged(Face face);

private:
    void contentChanged();
    void setTurn(double degrees);
    // The grip as it will be made: the ring with its row marks around the
    // front disc, the notches showing the text disc, the pointer on top.
    void paintRing(QPainter &painter, const QPointF &centre, double pixelsPerMm) const;
    void paintGripOver(QPainter &painter, const QPointF &centre, double pixelsPerMm) const;
    double pointerAngle(const QPoint &pixel) const;
    // The disc's turn on screen, clockwise, as seen from the face shown.
    double shownTurn() const;

    VolvelleDocument &document_;
    LayerRenderer &renderer_;
    QWidget &canvas_;
    AssembledWheel wheel_;
    std::optional<WheelGrip> grip_; // made again after the document changed
    MakingSettings settings_;       // read from the document when it changes, not every frame
    // The cover's rim and the notches in it, as seen from rimFace_ (none: to be worked out).
    std::optional<Face> rimFace_;
    QPainterPath rim_;
    QPainterPath notches_;
    FitReport fit_;
    std::vector<bool> covered_; // per column: its cells cover or are covered on the text disc
    QLabel *label_ = nullptr;
    QShortcut *nextRow_ = nullptr;
    QShortcut *previousRow_ = nullptr;
    bool active_ = false;
    bool documentChanged_ = true; // the grip and the covered columns are to be worked out again
    double turn_ = 0.0;
    int row_ = 0;
    int wheelRemainder_ = 0;
    bool turning_ = false;
    QPointF turnCentre_;
    double grabAngle_ = 0.0;
    double grabTurn_ = 0.0;
};
