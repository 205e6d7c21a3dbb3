#pragma once

#include "core/document/Box.h"
#include "core/geometry/TwoDConverter.h"
#include "core/undo/DocumentCommands.h"
#include "ui/editor/LayerView.h"

#include <QCursor>
#include <QWidget>
#include <functional>
#include <optional>

class LayerRenderer;
class VolvelleDocument;
class WheelTurning;

// The editing canvas: shows the front layer or the back cover (or, once after
// Preview, the side of the text disc the shown face's windows show) centred
// with a 5-pixel margin, a note in its corner when it shows the back, and lets the mouse move a box by its
// inside, size it by an edge and turn it by a corner. The mouse is mapped
// through the same square the picture is drawn in, so what is grabbed is what
// is drawn under the pointer. A drag writes the box live and reports the
// whole drag as one edit when the button is released; Shift while turning
// snaps to 15 degrees. The arrow keys move the selected box by one canvas
// pixel (with Shift ten), one edit per key press.
class VolvelleCanvas : public QWidget
{
    Q_OBJECT

public:
    VolvelleCanvas(VolvelleDocument &document, LayerRenderer &renderer, QWidget *parent = nullptr);

    // How the canvas reads and changes the window's selected box.
    void setSelection(std::function<int()> currentBox, std::function<void(int)> selectBox);
    // Which face the window shows; the preview shows the text side under it.
    void setShownFace(std::function<Face()> shownFace);

    // The disc the next paint draws flat; none when the assembled wheel is drawn.
    std::optional<Disc> drawnDisc() const;
    // The words in the canvas's corner that say which face a disc is seen
    // from; empty where nothing needs saying.
    static QString faceNote(Disc disc, bool doubleSided);

    // The next paint shows a side of the text disc (the front's text layer
    // unless told); any later paint the lasting view again.
    void showPreviewOnce(Disc textSide = Disc::Text);
    bool showingPreview() const { return showingPreview_; }
    Disc previewDisc() const { return previewDisc_; }

    // The lasting view; the assembled one is drawn and turned by `turning`.
    void setLayerView(LayerView view, WheelTurning *turning);
    LayerView layerView() const { return view_; }

    // Edge of the layer square drawn on the canvas: min(W, H) - 10.
    int layerSize() const;
    // Top-left corner of the layer square on the canvas.
    QPoint layerOrigin() const;
    // Model coordinates of a canvas pixel.
    void toModel(const QPoint &pixel, float &x, float &y) const;
    const TwoDConverter &converter() const { return converter_; }

    QString dragwhat() const { return dragwhat_; }
    // Ends a drag still under way as its release would, where the box is now:
    // the drag becomes its step before any other change is made. Moves that
    // follow while the button is still down change nothing.
    void finishDrag();

signals:
    // A box changed from `before` to `after`; the window records it as a step.
    void boxEdited(int column, const Box &before, const Box &after, BoxEdit edit);
    void boxDoubleClicked(int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void DrawVolvelle(QPainter &g);
    void drawFaceNote(QPainter &g, Disc disc);
    void Event_Resized();
    bool Volvelle_MouseDown(const QPoint &pixel);
    void DoMouseDrag(const QPoint &pixel, bool snapAngle);
    void Volvelle_MouseMove(const QPoint &pixel);
    const QCursor &scalerCursor();
    const QCursor &rotaterCursor();

    VolvelleDocument &document_;
    LayerRenderer &renderer_;
    std::function<int()> currentBox_;
    std::function<void(int)> selectBox_;
    std::function<Face()> shownFace_;
    TwoDConverter converter_;
    bool showingPreview_ = false;
    Disc previewDisc_ = Disc::Text;
    LayerView view_ = LayerView::Front;
    WheelTurning *turning_ = nullptr;
    bool turningWheel_ = false;
    bool listBuilt_ = false;
    bool dragging_ = false;
    QString dragwhat_;
    float draglastx_ = 0.0f;
    float draglasty_ = 0.0f;
    int dragNthPt_ = 0;
    int dragColumn_ = -1;
    Box dragStartBox_;
    float dragStartX_ = 0.0f;
    float dragStartY_ = 0.0f;
    std::optional<QCursor> scaler_;
    std::optional<QCursor> rotater_;
};
