/*
 * Builds one document window: a menu bar, and a vertical splitter with the canvas above the data
 * table, plus helper objects that carry out its commands. The window owns the document, its
 * history and the renderer, and keeps the selected column (curbox_) and the layer view. The canvas
 * reaches the selection through callbacks, and the table reaches it through TableNavigation.
 * History steps, document signals and wheel events come back through followHistory, redrawCanvas
 * and the wheel connections. Menu commands are bound once, some with an enabled test.
 * commitPendingEdits turns a drag or open cell typing into steps, and closing calls it before
 * asking.
 */
#include "ui/editor/VolvelleWindow.h"

#include "ui/app/AboutOrbiscribe.h"
#include "ui/app/Menu.h"
#include "core/undo/DocumentCommands.h"
#include "ui/editor/ArrangeWindowsCommand.h"
#include "ui/editor/BoxCommands.h"
#include "ui/editor/CellEditDelegate.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/DocumentFileCommands.h"
#include "ui/editor/FitWatcher.h"
#include "ui/editor/OutputCommands.h"
#include "ui/editor/TableCommands.h"
#include "ui/editor/TableNavigation.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/WheelTurning.h"
#include "ui/import/ExportDataCommand.h"
#include "ui/import/ImportDataCommand.h"
#include "ui/output/OutputCommand.h"
#include "ui/prompts/Prompts.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The content area's first size, not counting the menu bar.
const QSize kContentSize(552, 703);
// The first layout: margins around the two controls, the gap between them
// (the splitter's handle) and the table's height.
const QMargins kContentMargins(13, 7, 13, 9);
constexpr int kGap = 12;
constexpr int kTableHeight = 149;

} // namespace

VolvelleWindow::VolvelleWindow(Menu &menu, Prompts &prompts, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , menu_(menu)
    , prompts_(prompts)
    , document_(this)
    , history_(document_)
    , renderer_(document_)
    , files_(std::make_unique<DocumentFileCommands>(*this, document_, history_, prompts))
    , boxes_(std::make_unique<BoxCommands>(*this, menu, prompts))
    , outputs_(std::make_unique<OutputCommands>(*this, prompts))
{
    // The window object is freed once it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    updateTitle();

    auto *bar = new QMenuBar(this);
    menu_.installIn(*bar);
    setMenuBar(bar);

    content_ = new QWidget(this);
    setCentralWidget(content_);
    auto *layout = new QVBoxLayout(content_);
    layout->setContentsMargins(kContentMargins);
    layout->setSpacing(0);
    splitter_ = new QSplitter(Qt::Vertical, content_);
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(kGap);
    layout->addWidget(splitter_);
    canvas_ = new VolvelleCanvas(document_, renderer_, splitter_);
    // The canvas sees only the selected box on the shown face, and it selects through SelectBox
    // like the table does.
    canvas_->setSelection([this] { return shownCurbox(); }, [this](int column) { SelectBox(column); });
    canvas_->setShownFace([this] { return shownFace(); });
    table_ = new DataTableView(splitter_);
    table_->setModel(&document_);
    table_->setItemDelegate(new CellEditDelegate(document_, history_, table_));
    splitter_->addWidget(canvas_);
    splitter_->addWidget(table_);
    // The table keeps its height when the window grows; the canvas takes the rest.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);

    tableCommands_ = new TableCommands(*this, *table_, document_, history_, prompts_,
                                       [this] { return boxes_->newBoxFromMenus(); });
    connect(tableCommands_, &TableCommands::availabilityChanged, &menu_, &Menu::updateEnabledStates);
    navigation_ = new TableNavigation(*this);
    connect(canvas_, &VolvelleCanvas::boxEdited, this, &VolvelleWindow::recordBoxEdit);
    connect(canvas_, &VolvelleCanvas::boxDoubleClicked, this, [this] { boxes_->editGeometry(); });
    connect(&document_, &VolvelleDocument::layoutContentChanged, this, &VolvelleWindow::redrawCanvas);
    connect(&document_, &VolvelleDocument::modifiedChanged, this, &QWidget::setWindowModified);
    // Each history step refreshes the selection, the canvas and the menu states.
    connect(&history_, &DocumentHistory::stepped, this, &VolvelleWindow::followHistory);
    connect(files_.get(), &DocumentFileCommands::saved, this, [this](const QString &path) {
        updateTitle();
        emit documentSaved(path);
    });
    connectWheelAndTable();

    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // A native menu bar takes no height from the window; otherwise its height is added so the
    // content keeps kContentSize.
    resize(kContentSize.width(), kContentSize.height() + (bar->isNativeMenuBar() ? 0 : bar->sizeHint().height()));
    content_->resize(kContentSize);
    const int splitHeight = kContentSize.height() - kContentMargins.top() - kContentMargins.bottom();
    splitter_->resize(kContentSize.width() - kContentMargins.left() - kContentMargins.right(), splitHeight);
    // Example: 703 - 7 - 9 = 687 pixels for the splitter; the canvas gets 687 - 12 - 149 = 526 and
    // the table 149. The width is 552 - 26 = 526, so the canvas starts out square.
    splitter_->setSizes({splitHeight - kGap - kTableHeight, kTableHeight});

    bindMenuCommands();
    // Called last, so the first box finds the menus, the canvas and the table already built.
    Event_Open();
}

VolvelleWindow::~VolvelleWindow()
{
    // The menu stops sending commands to this window.
    menu_.forgetClient(this);
    // The controls go before the document they show.
    delete takeCentralWidget();
}

void VolvelleWindow::connectWheelAndTable()
{
    turning_ = new WheelTurning(document_, renderer_, *canvas_);
    // Goes with the controls, before the document it watches.
    fitWatcher_ = new FitWatcher(document_, content_);
    connect(fitWatcher_, &FitWatcher::reportChanged, turning_, &WheelTurning::setFitReport);
    // The text layer shows cell text, which changes no layout.
    connect(&document_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (view_ == LayerView::Text && VolvelleDocument::IsTextChange(roles))
                    redrawCanvas();
            });
    connect(turning_, &WheelTurning::faceChanged, this, [this](Face face) {
        // No window hidden on the other side stays selected.
        if (view_ == LayerView::Assembled && curbox_ >= 0 && curbox_ < document_.columns()
            && document_.box(curbox_).face != face)
            clearSelection();
        menu_.updateEnabledStates();
    });
    connect(turning_, &WheelTurning::rowChanged, this, [this](int row) {
        // The check skips selecting a row the table already has selected.
        if (view_ == LayerView::Assembled && table_->selectedRow() != row)
            table_->selectRow(row);
    });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Only the assembled view lets the table's current row turn the wheel.
                if (view_ == LayerView::Assembled && current.isValid())
                    turning_->showRow(current.row());
            });
}

void VolvelleWindow::setLayerView(LayerView view)
{
    view_ = view;
    // Remembers which cover the person last looked at; the Text view of a double-sided document
    // shows boxes of that face.
    if (view == LayerView::Front || view == LayerView::Back)
        lastCoverFace_ = view == LayerView::Back ? Face::Back : Face::Front;
    // Runs after view_ is set, so shownFace already reflects the new view.
    dropSelectionOffShownFace();
    turning_->setActive(view == LayerView::Assembled);
    canvas_->setLayerView(view, turning_);
    if (view == LayerView::Assembled) {
        // With a row selected the wheel shows it; with none, the table selects the wheel's row, so
        // the two agree.
        const int selected = table_->selectedRow();
        if (selected >= 0)
            turning_->showRow(selected);
        else
            table_->selectRow(turning_->row());
    }
}

int VolvelleWindow::shownCurbox() const
{
    // Gives -1 for no selection, a column past the end, or a box on the other face; the canvas
    // reads only this, so it never edits a hidden box.
    if (curbox_ < 0 || curbox_ >= document_.columns() || document_.box(curbox_).face != shownFace())
        return -1;
    return curbox_;
}

void VolvelleWindow::dropSelectionOffShownFace()
{
    // The selection is dropped only when it exists but is not on the shown face.
    if (curbox_ >= 0 && shownCurbox() < 0) {
        // The drag is finished first, so its step is recorded against its column before the
        // selection goes.
        canvas_->finishDrag();
        clearSelection();
        redrawCanvas();
    }
}

bool VolvelleWindow::holdsUnrecordedTyping() const
{
    return table_->openEditorHoldsChange();
}

void VolvelleWindow::commitPendingEdits()
{
    // A command (Undo above all) acts on the history, so the drag and the
    // typing under way become steps first and every step's "before" holds.
    canvas_->finishDrag();
    table_->commitOpenEditor();
}

void VolvelleWindow::Event_Open()
{
    // The Font menu lists the installed font families.
    menu_.fillFonts(QFontDatabase::families());
    DoNewBox(QStringLiteral("First"), false);
    // A new window starts out unmodified, even after its first box is set.
    document_.setModified(false);
}

void VolvelleWindow::DoNewBox(const QString &name, bool addColumn)
{
    const Box box = boxes_->newBoxFromMenus();
    int n = 0;
    if (addColumn) {
        // n is the column count before the push; with addColumn false it stays 0.
        n = document_.columns();
        history_.push(std::make_unique<InsertColumnCommand>(document_, name, box));
    } else {
        // The first box of a new window: its starting state, not a step.
        document_.setBox(0, box);
    }
    SelectBox(n);
    redrawCanvas();
}

void VolvelleWindow::SelectBox(int column)
{
    // curbox_ keeps the column as given, even past the end, but the marking and the format shown
    // use the last column. Example: 7 in a 5-column document marks column 4. followHistory later
    // clears a curbox_ that is past the end.
    curbox_ = column;
    // While updating_ is true, TableNavigation's heading and keyed-column handlers, which check
    // updating(), ignore column choices.
    updating_ = true;
    // A negative column or an empty document changes only curbox_.
    if (column >= 0 && document_.columns() > 0) {
        document_.setMarkedColumn(std::min(column, document_.columns() - 1));
        boxes_->showFormatOf(document_.box(std::min(column, document_.columns() - 1)));
    }
    updating_ = false;
}

QImage VolvelleWindow::CreateFrontPage(int size, bool includeCopies)
{
    // Uses curbox_ as it stands, not shownCurbox.
    return renderer_.CreateFrontPage(size, includeCopies, curbox_);
}

QImage VolvelleWindow::CreateTextPage(int size, float textScale)
{
    return renderer_.CreateTextPage(size, textScale, curbox_);
}

void VolvelleWindow::redrawCanvas()
{
    canvas_->update();
}

void VolvelleWindow::updateTitle()
{
    // Qt shows the placeholder as "*" while the window is modified.
    setWindowTitle(DocumentFileCommands::documentName(document_) + QStringLiteral("[*]"));
    setWindowModified(document_.modified());
}

void VolvelleWindow::followHistory()
{
    // A step that removed the selected column clears the selection; otherwise selecting again
    // refreshes the marked column and the format menus.
    if (curbox_ >= document_.columns())
        clearSelection();
    else if (curbox_ >= 0)
        SelectBox(curbox_);
    redrawCanvas();
    // Shortcuts follow the enabled states, so Undo must be live right after a drag.
    menu_.updateEnabledStates();
}

void VolvelleWindow::recordBoxEdit(int column, const Box &before, const Box &after, BoxEdit edit)
{
    // Only saved fields are compared, so a drag with no saved change makes no step.
    if (before.sameSavedFields(after)) {
        // A drag that ended where it began: the live edits cancel out.
        document_.setBox(column, before);
        // The live drag writes marked the document modified; the flag is set back from the
        // history.
        history_.resyncModified();
        return;
    }
    history_.push(std::make_unique<ChangeBoxCommand>(document_, column, before, after, edit));
}

void VolvelleWindow::showOpenedDocument(const QString &path, const DocumentContents &contents,
                                        const QImage &backimage)
{
    document_.setTheFile(path);
    files_->remember(path);
    document_.replaceContents(contents, backimage);
    clearSelection();
    // Old steps are dropped, since they describe the replaced contents.
    history_.forget();
    updateTitle();
}

void VolvelleWindow::clearSelection()
{
    curbox_ = -1;
    updating_ = true;
    document_.setMarkedColumn(-1);
    updating_ = false;
}

// ---------------------------------------------------------------- menus

void VolvelleWindow::bindMenuCommands()
{
    using C = MenuCommand;
    bind(C::FileClose, [this] { closeAfterAsking(); });
    bind(C::FileSave, [this] { files_->save(false); });
    bind(C::FileSaveAs, [this] { files_->save(true); });
    // Arranging is offered only when the import reports success.
    bind(C::FileImportData, [this] {
        // A changed document redraws the canvas itself; the import clears the
        // selection when its column is gone.
        if (runImportData(this, document_, curbox_, prompts_, history_))
            OfferArrangeAfterImport(this, document_, history_, prompts_);
    });
    bind(C::FileExportData, [this] { runExportData(this, document_, prompts_); });
    bind(C::FileImportBackdrop, [this] {
        if (RunImportBackdrop(this, document_, prompts_, history_))
            canvas_->repaint();
    });
    bind(C::FileExportVolvelle, [this] { outputs_->exportVolvelle(); });
    bind(C::FileExportForMaking, [this] { outputs_->exportForMaking(); });
    bind(C::FilePageSetup, [this] { RunPageSetup(this, document_, prompts_, history_); });
    bind(C::FilePrint, [this] { outputs_->print(); });
    bind(C::FilePrintSheet, [this] { outputs_->printSheet(); });
    // Previews the side of the text disc that lies under the face now shown.
    bind(C::FilePreview, [this] { canvas_->showPreviewOnce(TextSideOf(shownFace())); });

    // Typing still open in a cell editor is a step once any command runs.
    bind(C::EditUndo, [this] { history_.undo(); },
         [this] { return history_.canUndo() || holdsUnrecordedTyping(); });
    // Redo stays off while a cell editor holds unrecorded typing, because that typing becomes the
    // newest step once a command runs.
    bind(C::EditRedo, [this] { history_.redo(); },
         [this] { return history_.canRedo() && !holdsUnrecordedTyping(); });
    bind(C::EditCut, [this] { tableCommands_->cut(); }, [this] { return tableCommands_->hasActiveSelection(); });
    // Copy has no enabled test, because it falls back to copying the picture.
    bind(C::EditCopy, [this] { copy(); });
    bind(C::EditPaste, [this] { tableCommands_->paste(); }, [this] { return tableCommands_->canPaste(); });
    bind(C::EditClear, [this] { tableCommands_->clear(); }, [this] { return tableCommands_->hasActiveSelection(); });
    bind(C::EditZeroAngle, [this] { boxes_->zeroAngle(); });

    bind(C::ViewFrontLayer, [this] { setLayerView(LayerView::Front); });
    bind(C::ViewTextLayer, [this] { setLayerView(LayerView::Text); });
    bind(C::ViewAssembledWheel, [this] { setLayerView(LayerView::Assembled); });
    bind(C::ViewBackFace, [this] { setLayerView(LayerView::Back); });
    // Only a wheel with windows on its back has a back cover to look at.
    bind(C::ViewTurnOver, [this] { turnOver(); },
         [this] { return view_ == LayerView::Assembled && document_.isDoubleSided(); });

    bind(C::ColumnsInsert, [this] { boxes_->insertColumn(); });
    bind(C::ColumnsDelete, [this] { boxes_->deleteColumn(); });
    bind(C::ColumnsSetName, [this] { boxes_->renameColumn(); });
    // Geometry needs only a selection, while Move to Other Face also needs the column to exist.
    bind(C::ColumnsGeometry, [this] { boxes_->editGeometry(); }, [this] { return curbox_ >= 0; });
    bind(C::ColumnsMoveToOtherFace, [this] { boxes_->moveToOtherFace(); },
         [this] { return curbox_ >= 0 && curbox_ < document_.columns(); });
    bind(C::ColumnsArrangeWindows, [this] { RunArrangeWindows(this, document_, history_, prompts_); },
         [this] { return document_.columns() > 0; });
    offer(C::ColumnsFont);
    bindArray(C::OneFont, [this](int index) { boxes_->chooseFont(index); });
    offer(C::ColumnsSize);
    bindArray(C::OneSize, [this](int index) { boxes_->chooseSize(index); });
    bind(C::ColumnsShowPicture, [this] { boxes_->followShowPicture(); });

    bind(C::RowsInsert, [this] { navigation_->insertRow(); });
    bind(C::RowsDelete, [this] { navigation_->deleteRow(); });
    bind(C::RowsFillDown, [this] { tableCommands_->fillDown(); }, [this] { return tableCommands_->canFill(); });
    bind(C::RowsFillSeries, [this] { tableCommands_->fillSeries(); }, [this] { return tableCommands_->canFill(); });
    bind(C::AppleAboutOrbiscribe, [this] { AboutOrbiscribe::showNewWithKeysOf(menu_); });
}

void VolvelleWindow::showStateIn(Menu &menu)
{
    menu.item(MenuCommand::ViewFrontLayer)->setChecked(view_ == LayerView::Front);
    menu.item(MenuCommand::ViewTextLayer)->setChecked(view_ == LayerView::Text);
    menu.item(MenuCommand::ViewAssembledWheel)->setChecked(view_ == LayerView::Assembled);
    menu.item(MenuCommand::ViewBackFace)->setChecked(view_ == LayerView::Back);
    // Turn Over is checked while the assembled wheel shows its back.
    menu.item(MenuCommand::ViewTurnOver)->setChecked(view_ == LayerView::Assembled && turning_->face() == Face::Back);
}

Face VolvelleWindow::shownFace() const
{
    if (view_ == LayerView::Back)
        return Face::Back;
    if (view_ == LayerView::Text)
        return document_.isDoubleSided() ? lastCoverFace_ : Face::Front;
    return view_ == LayerView::Assembled ? turning_->face() : Face::Front;
}

void VolvelleWindow::turnOver()
{
    if (view_ != LayerView::Assembled)
        return;
    // A single-sided document always ends on the front; a double-sided one flips between faces.
    const Face face = turning_->face() == Face::Front && document_.isDoubleSided() ? Face::Back : Face::Front;
    turning_->setFace(face);
    menu_.updateEnabledStates();
}

void VolvelleWindow::copy()
{
    // Cells selected in the table are what a person copies there; else the picture.
    if (tableCommands_->hasActiveSelection())
        tableCommands_->copy();
    else
        outputs_->copyPicture();
}

// ---------------------------------------------------------------- closing

bool VolvelleWindow::CheckClose()
{
    commitPendingEdits();
    // Open edits are committed first, so the save prompt sees every change.
    return files_->mayClose();
}

void VolvelleWindow::closeEvent(QCloseEvent *event)
{
    commitPendingEdits();
    // closeAgreed_ is set only by closeAfterAsking, so a close from the menu is not asked about
    // twice; any other close asks here.
    if (closeAgreed_ || letGoAfterAsking()) {
        event->accept();
        emit closed();
        return;
    }
    // Ignoring the event keeps the window open.
    event->ignore();
}

bool VolvelleWindow::letGoAfterAsking()
{
    if (!CheckClose())
        return false;
    // Once closing is agreed, the document no longer counts as changed.
    document_.setModified(false);
    return true;
}

void VolvelleWindow::closeAfterAsking()
{
    if (CheckClose()) {
        // Already agreed: the close event must not ask a second time.
        closeAgreed_ = true;
        close();
    }
}

// ---------------------------------------------------------------- dropped files

void VolvelleWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry document files are accepted.
    if (!DocumentFileCommands::droppedDocuments(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void VolvelleWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = DocumentFileCommands::droppedDocuments(event->mimeData());
    if (paths.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Each dropped document is sent out as a request; this window opens none of them itself.
    for (const QString &path : paths)
        emit openRequested(path);
}
