#pragma once

#include "ui/app/MenuClient.h"
#include "core/document/VolvelleDocument.h"
#include "core/render/LayerRenderer.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/editor/LayerView.h"

#include <QMainWindow>
#include <memory>

class BoxCommands;
class DataTableView;
class DocumentFileCommands;
class FitWatcher;
class Menu;
class OutputCommands;
class Prompts;
class QSplitter;
class TableCommands;
class TableNavigation;
class VolvelleCanvas;
class WheelTurning;

// One document window: the canvas above, the data table below, the shared
// menu bar on top. It owns its document and the view state (the selected box,
// the renderer with the last polyline list), lays out the controls and binds
// the menu commands to the objects that run them: the document's file, the
// boxes, the outputs and the table.
class VolvelleWindow : public QMainWindow, public MenuClient
{
    Q_OBJECT

public:
    VolvelleWindow(Menu &menu, Prompts &prompts, QWidget *parent = nullptr);
    ~VolvelleWindow() override;

    VolvelleDocument &document() { return document_; }
    const VolvelleDocument &document() const { return document_; }
    DocumentHistory &history() { return history_; }
    VolvelleCanvas &canvas() { return *canvas_; }
    QSplitter &splitter() { return *splitter_; }
    DataTableView &table() { return *table_; }
    LayerRenderer &renderer() { return renderer_; }
    WheelTurning &wheelTurning() { return *turning_; }
    FitWatcher &fitWatcher() { return *fitWatcher_; }
    TableCommands &tableCommands() { return *tableCommands_; }
    TableNavigation &navigation() { return *navigation_; }

    // The lasting view of the View menu; the check marks follow the front window.
    void setLayerView(LayerView view);
    LayerView layerView() const { return view_; }
    // The face the canvas shows: the back in the Back Face view and while the
    // assembled wheel is turned over; in the Text Layer view of a double-sided
    // document, the face of the cover last shown; else the front.
    Face shownFace() const;

    int curbox() const { return curbox_; }
    // The selected box when it is on the shown face, else -1: the canvas
    // neither draws, drags nor nudges a box it does not show.
    int shownCurbox() const;
    bool updating() const { return updating_; }

    // Document operations.
    void DoNewBox(const QString &name, bool addColumn);
    void SelectBox(int column);
    void clearSelection();
    bool IsEmpty() const { return document_.IsEmpty(); }
    QImage CreateFrontPage(int size, bool includeCopies);
    QImage CreateTextPage(int size, float textScale);
    void redrawCanvas();
    // Records a box change as one step; a drag that ended where it began is none.
    void recordBoxEdit(int column, const Box &before, const Box &after, BoxEdit edit);

    // Shows a document read from a file and binds the window to that file.
    void showOpenedDocument(const QString &path, const DocumentContents &contents, const QImage &backimage);

    // Close check: true when the window may close (asks when there are unsaved changes).
    bool CheckClose();

    // MenuClient
    void commitPendingEdits() override;
    bool holdsUnrecordedTyping() const override;
    QUndoStack *undoStack() override { return &history_.stack(); }
    void showStateIn(Menu &menu) override;

signals:
    // A document file was dropped on the window; the application opens it.
    void openRequested(const QString &path);
    // The document was written to this file.
    void documentSaved(const QString &path);
    // The window closed, its changes saved or let go by the user.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void bindMenuCommands();
    void Event_Open();
    // Asks about unsaved changes; when the window may close, its document counts as unchanged.
    bool letGoAfterAsking();
    void closeAfterAsking();
    void updateTitle();
    // After an undo, redo or new step: the selection and the menus follow the document.
    void followHistory();
    // A selected box on the face no longer shown is let go.
    void dropSelectionOffShownFace();
    // The assembled wheel and the table's selected row follow each other.
    void connectWheelAndTable();
    void copy();
    // Turn Over: the assembled wheel seen from the other face.
    void turnOver();

    Menu &menu_;
    Prompts &prompts_;
    VolvelleDocument document_;
    DocumentHistory history_;
    LayerRenderer renderer_;
    QWidget *content_ = nullptr;
    QSplitter *splitter_ = nullptr;
    VolvelleCanvas *canvas_ = nullptr;
    DataTableView *table_ = nullptr;
    WheelTurning *turning_ = nullptr;
    FitWatcher *fitWatcher_ = nullptr;
    TableCommands *tableCommands_ = nullptr;
    TableNavigation *navigation_ = nullptr;
    std::unique_ptr<DocumentFileCommands> files_;
    std::unique_ptr<BoxCommands> boxes_;
    std::unique_ptr<OutputCommands> outputs_;
    LayerView view_ = LayerView::Front;
    // The cover last shown, whose side of the text disc the Text Layer view shows.
    Face lastCoverFace_ = Face::Front;
    int curbox_ = -1;
    bool updating_ = false;
    bool closeAgreed_ = false;
};
