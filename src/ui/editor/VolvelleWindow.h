#pragma once

#include "ui/app/MenuClient.h"
#include "core/document/VolvelleDocument.h"
#include "core/files/FileStamp.h"
#include "core/render/LayerRenderer.h"
#include "core/undo/DocumentCommands.h"
#include "core/undo/DocumentHistory.h"
#include "ui/editor/LayerView.h"

#include <QHash>
#include <QMainWindow>
#include <functional>

class DataTableView;
class FitWatcher;
class Menu;
class Prompts;
class QSplitter;
class TableCommands;
class QUndoCommand;
class VolvelleCanvas;
class WheelTurning;

// One document window: the canvas above, the data table below, the shared
// menu bar on top. It owns its document and the view state (the selected box,
// the renderer with the last polyline list) and runs the menu commands that
// act on one document.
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

    // The lasting view of the View menu; the check marks follow the front window.
    void setLayerView(LayerView view);
    LayerView layerView() const { return view_; }

    int curbox() const { return curbox_; }
    bool updating() const { return updating_; }

    // Document operations.
    void DoNewBox(const QString &name, bool addColumn);
    void SelectBox(int column);
    bool IsEmpty() const { return document_.IsEmpty(); }
    QImage CreateFrontPage(int size, bool includeCopies);
    QImage CreateTextPage(int size, float textScale);

    // Shows a document read from a file and binds the window to that file.
    void showOpenedDocument(const QString &path, const DocumentContents &contents, const QImage &backimage);

    // Close check: true when the window may close (asks when there are unsaved changes).
    bool CheckClose();

    // MenuClient
    bool hasMenuHandler(const QString &name) const override;
    bool handleMenuCommand(const QString &name, int index) override;
    void Event_EnableMenuItems(Menu &menu) override;
    void commitPendingEdits() override;

    // Menu command handlers.
    bool _FileClose_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _FileImportData_Action();
    bool _FileExportData_Action();
    bool _FilePreview_Action();
    bool _FilePageSetup_Action();
    bool _FileImportBackdrop_Action();
    bool _FileExportVolvelle_Action();
    bool _FilePrint_Action();
    bool _FileExportForMaking_Action();
    bool _FilePrintSheet_Action();
    bool _EditCopy_Action();
    bool _EditCut_Action();
    bool _EditPaste_Action();
    bool _EditClear_Action();
    bool _RowsFillDown_Action();
    bool _RowsFillSeries_Action();
    bool _EditUndo_Action();
    bool _EditRedo_Action();
    bool _ColumnsGeometry_Action();
    bool _AppleAboutOrbiscribe_Action();
    bool _OneSize_Action(int index);
    bool _OneFont_Action(int index);
    bool _ColumnsShowPicture_Action();
    bool _ColumnsSetName_Action();
    bool _ColumnsInsert_Action();
    bool _ColumnsDelete_Action();
    bool _EditZeroAngle_Action();
    bool _RowsInsert_Action();
    bool _RowsDelete_Action();

    // Table events.
    bool ViewData_CellClick(int row, int column);
    bool ViewData_CellKeyDown(int row, int column, const QString &key);
    bool ViewData_HeaderPressed(int column);

    QString AskFor(const QString &question);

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
    void AddMenuHandlers();
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);
    void updateTitle();
    // The title without Qt's modified placeholder.
    QString documentName() const;
    // Runs a change to the document as one undoable step.
    void record(std::unique_ptr<QUndoCommand> command);
    // After an undo, redo or new step: the selection and the menus follow the document.
    void followHistory();
    void recordBoxEdit(int column, const Box &before, const Box &after, BoxEdit edit);
    // A new box with the font, size and picture mode the menus have checked.
    Box newBoxFromMenus() const;
    // Saves to theFile, asking for one first when there is none. True when written.
    bool saveDocument(bool askForFile);
    bool DoSave();
    // Asks before a save replaces a file that someone else wrote since.
    bool mayReplaceOnDisk(const QString &path);
    void redrawCanvas();
    void openCell(int row, int column);
    void clearSelection();
    // Checks item `index` of a menu item array alone and applies its caption to the selected box.
    // The assembled wheel and the table's selected row follow each other.
    void connectWheelAndTable();
    void checkOnlyAndApply(const QString &arrayName, int index, BoxEdit edit,
                           const std::function<void(Box &, const QString &)> &apply);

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
    LayerView view_ = LayerView::Front;
    QHash<QString, std::function<bool(int)>> handlers_;
    int curbox_ = -1;
    bool updating_ = false;
    bool closeAgreed_ = false;
    KnownFile knownFile_;
};
