#include "ui/editor/VolvelleWindow.h"

#include "ui/app/AboutOrbiscribe.h"
#include "ui/app/Menu.h"
#include "core/document/VolvelleFile.h"
#include "core/undo/DocumentCommands.h"
#include "ui/editor/ArrangeWindowsCommand.h"
#include "ui/editor/BoxGeometryDialog.h"
#include "ui/editor/CellEditDelegate.h"
#include "ui/editor/DataTableView.h"
#include "core/files/LastFolder.h"
#include "ui/editor/FitWatcher.h"
#include "ui/editor/TableCommands.h"
#include "ui/editor/VolvelleCanvas.h"
#include "ui/editor/WheelTurning.h"
#include "ui/import/ExportDataCommand.h"
#include "ui/import/ImportDataCommand.h"
#include "ui/prompts/Prompts.h"
#include "ui/output/ExportDialog.h"
#include "ui/output/FitWarning.h"
#include "ui/output/MakingCommand.h"
#include "ui/output/OutputCommand.h"
#include "ui/output/PrintWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QStatusBar>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QSize kContentSize(552, 703);
// The first layout: margins around the two controls, the gap between them
// (the splitter's handle) and the table's height.
const QMargins kContentMargins(13, 7, 13, 9);
constexpr int kGap = 12;
constexpr int kTableHeight = 149;
const QString kUntitled = QStringLiteral("Untitled Volvelle");

// How the size menu writes a size: a whole size as its digits alone.
QString sizeCaption(float size)
{
    return QString::number(double(size), 'g', 7);
}

} // namespace

VolvelleWindow::VolvelleWindow(Menu &menu, Prompts &prompts, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , menu_(menu)
    , prompts_(prompts)
    , document_(this)
    , history_(document_)
    , renderer_(document_)
{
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
    canvas_->setSelection([this] { return curbox_; }, [this](int column) { SelectBox(column); });
    table_ = new DataTableView(splitter_);
    table_->setModel(&document_);
    table_->setItemDelegate(new CellEditDelegate(document_, history_, table_));
    splitter_->addWidget(canvas_);
    splitter_->addWidget(table_);
    // The table keeps its height when the window grows; the canvas takes the rest.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);

    tableCommands_ = new TableCommands(*this, *table_, document_, history_, prompts_,
                                       [this] { return newBoxFromMenus(); });
    connect(tableCommands_, &TableCommands::availabilityChanged, &menu_, &Menu::updateEnabledStates);
    connect(table_, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Shift or Ctrl with a click grows the selection rather than opening the cell.
        if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            SelectBox(index.column());
            redrawCanvas();
            return;
        }
        ViewData_CellClick(index.row(), index.column());
    });
    connect(table_, &DataTableView::tabPressed, this,
            [this](int row, int column) { ViewData_CellKeyDown(row, column, QStringLiteral("\t")); });
    connect(table_->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int column) { ViewData_HeaderPressed(column); });
    connect(table_, &DataTableView::rowMoveRequested, this, [this](int from, int to) {
        record(std::make_unique<MoveRowCommand>(document_, from, to));
        table_->selectRow(to);
    });
    connect(table_, &DataTableView::columnChosenByKey, this, [this](int column) {
        if (!updating_ && column != curbox_) {
            SelectBox(column);
            redrawCanvas();
        }
    });
    connect(canvas_, &VolvelleCanvas::boxEdited, this, &VolvelleWindow::recordBoxEdit);
    connect(canvas_, &VolvelleCanvas::boxDoubleClicked, this, [this] { _ColumnsGeometry_Action(); });
    connect(&document_, &VolvelleDocument::layoutContentChanged, this, &VolvelleWindow::redrawCanvas);
    connect(&document_, &VolvelleDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(&history_, &DocumentHistory::stepped, this, &VolvelleWindow::followHistory);
    connectWheelAndTable();

    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kContentSize.width(), kContentSize.height() + (bar->isNativeMenuBar() ? 0 : bar->sizeHint().height()));
    content_->resize(kContentSize);
    const int splitHeight = kContentSize.height() - kContentMargins.top() - kContentMargins.bottom();
    splitter_->resize(kContentSize.width() - kContentMargins.left() - kContentMargins.right(), splitHeight);
    splitter_->setSizes({splitHeight - kGap - kTableHeight, kTableHeight});

    AddMenuHandlers();
    Event_Open();
}

VolvelleWindow::~VolvelleWindow()
{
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
    connect(turning_, &WheelTurning::rowChanged, this, [this](int row) {
        if (view_ == LayerView::Assembled && table_->selectedRow() != row)
            table_->selectRow(row);
    });
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (view_ == LayerView::Assembled && current.isValid())
                    turning_->showRow(current.row());
            });
}

void VolvelleWindow::setLayerView(LayerView view)
{
    view_ = view;
    turning_->setActive(view == LayerView::Assembled);
    canvas_->setLayerView(view, turning_);
    if (view == LayerView::Assembled) {
        const int selected = table_->selectedRow();
        if (selected >= 0)
            turning_->showRow(selected);
        else
            table_->selectRow(turning_->row());
    }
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
    menu_.fillFonts(QFontDatabase::families());
    DoNewBox(QStringLiteral("First"), false);
    document_.setModified(false);
}

Box VolvelleWindow::newBoxFromMenus() const
{
    Box box = Box::newBox();
    for (QAction *font : menu_.itemArray(QStringLiteral("OneFont"))) {
        if (font->isChecked()) {
            box.boxtextfont = font->text();
            break;
        }
    }
    for (QAction *size : menu_.itemArray(QStringLiteral("OneSize"))) {
        if (size->isChecked()) {
            box.boxtextsize = size->text().toFloat();
            break;
        }
    }
    box.boxpictureflag = menu_.item(QStringLiteral("ColumnsShowPicture"))->isChecked();
    return box;
}

void VolvelleWindow::DoNewBox(const QString &name, bool addColumn)
{
    const Box box = newBoxFromMenus();
    int n = 0;
    if (addColumn) {
        n = document_.columns();
        record(std::make_unique<InsertColumnCommand>(document_, name, box));
    } else {
        // The first box of a new window: its starting state, not a step.
        document_.setBox(0, box);
    }
    SelectBox(n);
    redrawCanvas();
}

void VolvelleWindow::SelectBox(int column)
{
    curbox_ = column;
    updating_ = true;
    if (column >= 0 && document_.columns() > 0) {
        document_.setMarkedColumn(std::min(column, document_.columns() - 1));
        const Box &box = document_.box(std::min(column, document_.columns() - 1));
        menu_.item(QStringLiteral("ColumnsShowPicture"))->setChecked(box.boxpictureflag);
        for (QAction *font : menu_.itemArray(QStringLiteral("OneFont")))
            font->setChecked(font->text().compare(box.boxtextfont, Qt::CaseInsensitive) == 0);
        const QString size = sizeCaption(box.boxtextsize);
        for (QAction *item : menu_.itemArray(QStringLiteral("OneSize")))
            item->setChecked(item->text().compare(size, Qt::CaseInsensitive) == 0);
    }
    updating_ = false;
}

QImage VolvelleWindow::CreateFrontPage(int size, bool includeCopies)
{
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

QString VolvelleWindow::documentName() const
{
    return document_.theFile().isEmpty() ? kUntitled : QFileInfo(document_.theFile()).fileName();
}

void VolvelleWindow::updateTitle()
{
    // Qt shows the placeholder as "*" while the window is modified.
    setWindowTitle(documentName() + QStringLiteral("[*]"));
    setWindowModified(document_.modified());
}

void VolvelleWindow::record(std::unique_ptr<QUndoCommand> command)
{
    history_.push(std::move(command));
}

void VolvelleWindow::followHistory()
{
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
    if (before.sameSavedFields(after)) {
        // A drag that ended where it began: the live edits cancel out.
        document_.setBox(column, before);
        history_.resyncModified();
        return;
    }
    record(std::make_unique<ChangeBoxCommand>(document_, column, before, after, edit));
}

void VolvelleWindow::showOpenedDocument(const QString &path, const DocumentContents &contents,
                                        const QImage &backimage)
{
    document_.setTheFile(path);
    knownFile_.remember(path);
    document_.replaceContents(contents, backimage);
    clearSelection();
    history_.forget();
    updateTitle();
}

// ---------------------------------------------------------------- menus

void VolvelleWindow::AddMenuHandlers()
{
    auto plain = [](bool (VolvelleWindow::*handler)(), VolvelleWindow *self) {
        return [self, handler](int) { return (self->*handler)(); };
    };
    handlers_ = {
        {"FileClose", plain(&VolvelleWindow::_FileClose_Action, this)},
        {"FileSave", plain(&VolvelleWindow::_FileSave_Action, this)},
        {"FileSaveAs", plain(&VolvelleWindow::_FileSaveAs_Action, this)},
        {"FileImportData", plain(&VolvelleWindow::_FileImportData_Action, this)},
        {"FileExportData", plain(&VolvelleWindow::_FileExportData_Action, this)},
        {"FilePreview", plain(&VolvelleWindow::_FilePreview_Action, this)},
        {"FilePageSetup", plain(&VolvelleWindow::_FilePageSetup_Action, this)},
        {"FileImportBackdrop", plain(&VolvelleWindow::_FileImportBackdrop_Action, this)},
        {"FileExportVolvelle", plain(&VolvelleWindow::_FileExportVolvelle_Action, this)},
        {"FilePrint", plain(&VolvelleWindow::_FilePrint_Action, this)},
        {"FileExportForMaking", plain(&VolvelleWindow::_FileExportForMaking_Action, this)},
        {"FilePrintSheet", plain(&VolvelleWindow::_FilePrintSheet_Action, this)},
        {"EditCopy", plain(&VolvelleWindow::_EditCopy_Action, this)},
        {"EditCut", plain(&VolvelleWindow::_EditCut_Action, this)},
        {"EditPaste", plain(&VolvelleWindow::_EditPaste_Action, this)},
        {"EditClear", plain(&VolvelleWindow::_EditClear_Action, this)},
        {"RowsFillDown", plain(&VolvelleWindow::_RowsFillDown_Action, this)},
        {"RowsFillSeries", plain(&VolvelleWindow::_RowsFillSeries_Action, this)},
        {"EditUndo", plain(&VolvelleWindow::_EditUndo_Action, this)},
        {"EditRedo", plain(&VolvelleWindow::_EditRedo_Action, this)},
        {"ColumnsGeometry", plain(&VolvelleWindow::_ColumnsGeometry_Action, this)},
        {"ColumnsArrangeWindows", [this](int) { RunArrangeWindows(this, document_, history_, prompts_); return true; }},
        {"AppleAboutOrbiscribe", plain(&VolvelleWindow::_AppleAboutOrbiscribe_Action, this)},
        {"OneSize", [this](int index) { return _OneSize_Action(index); }},
        {"OneFont", [this](int index) { return _OneFont_Action(index); }},
        {"ColumnsShowPicture", plain(&VolvelleWindow::_ColumnsShowPicture_Action, this)},
        {"ColumnsSetName", plain(&VolvelleWindow::_ColumnsSetName_Action, this)},
        {"ColumnsInsert", plain(&VolvelleWindow::_ColumnsInsert_Action, this)},
        {"ColumnsDelete", plain(&VolvelleWindow::_ColumnsDelete_Action, this)},
        {"EditZeroAngle", plain(&VolvelleWindow::_EditZeroAngle_Action, this)},
        {"RowsInsert", plain(&VolvelleWindow::_RowsInsert_Action, this)},
        {"RowsDelete", plain(&VolvelleWindow::_RowsDelete_Action, this)},
        {"ViewFrontLayer", [this](int) { setLayerView(LayerView::Front); return true; }},
        {"ViewTextLayer", [this](int) { setLayerView(LayerView::Text); return true; }},
        {"ViewAssembledWheel", [this](int) { setLayerView(LayerView::Assembled); return true; }},
    };
}

bool VolvelleWindow::hasMenuHandler(const QString &name) const
{
    return handlers_.contains(name);
}

bool VolvelleWindow::handleMenuCommand(const QString &name, int index)
{
    const auto handler = handlers_.constFind(name);
    return handler != handlers_.constEnd() && (*handler)(index);
}

void VolvelleWindow::Event_EnableMenuItems(Menu &menu)
{
    for (const char *name : {"FileClose", "FileSave", "FileSaveAs", "FileImportData", "FileExportData", "FileImportBackdrop",
                             "FileExportVolvelle", "FileExportForMaking", "FilePageSetup", "FilePrint",
                             "FilePrintSheet", "FilePreview", "EditCopy",
                             "ColumnsInsert", "ColumnsFont", "OneFont", "ColumnsSize", "OneSize",
                             "ColumnsShowPicture"})
        menu.enable(QString::fromLatin1(name));
    if (curbox_ >= 0) {
        for (const char *name : {"ColumnsSetName", "ColumnsDelete", "EditZeroAngle", "RowsInsert", "ColumnsGeometry"})
            menu.enable(QString::fromLatin1(name));
        if (table_->selectedRow() >= 0)
            menu.enable(QStringLiteral("RowsDelete"));
    }
    if (document_.columns() > 0)
        menu.enable(QStringLiteral("ColumnsArrangeWindows"));
    menu.enable(QStringLiteral("AppleAboutOrbiscribe"));
    if (tableCommands_->hasActiveSelection()) {
        menu.enable(QStringLiteral("EditCut"));
        menu.enable(QStringLiteral("EditClear"));
    }
    if (tableCommands_->canPaste())
        menu.enable(QStringLiteral("EditPaste"));
    if (tableCommands_->canFill()) {
        menu.enable(QStringLiteral("RowsFillDown"));
        menu.enable(QStringLiteral("RowsFillSeries"));
    }
    if (table_->openEditorHoldsChange()) {
        // The typing becomes a step before any command runs, so Undo takes it
        // back and nothing is left to redo.
        menu.item(QStringLiteral("EditUndo"))->setText(tr("Undo Typing"));
        menu.item(QStringLiteral("EditRedo"))->setText(tr("Redo"));
        menu.enable(QStringLiteral("EditUndo"));
    } else {
        menu.item(QStringLiteral("EditUndo"))->setText(history_.undoCaption());
        menu.item(QStringLiteral("EditRedo"))->setText(history_.redoCaption());
        if (history_.canUndo())
            menu.enable(QStringLiteral("EditUndo"));
        if (history_.canRedo())
            menu.enable(QStringLiteral("EditRedo"));
    }
    menu.item(QStringLiteral("ViewFrontLayer"))->setChecked(view_ == LayerView::Front);
    menu.item(QStringLiteral("ViewTextLayer"))->setChecked(view_ == LayerView::Text);
    menu.item(QStringLiteral("ViewAssembledWheel"))->setChecked(view_ == LayerView::Assembled);
}

void VolvelleWindow::checkOnlyAndApply(const QString &arrayName, int index, BoxEdit edit,
                                       const std::function<void(Box &, const QString &)> &apply)
{
    const QList<QAction *> items = menu_.itemArray(arrayName);
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == index);
    // With no box selected only the check mark moves; the next new box takes it.
    if (index >= 0 && index < items.size() && curbox_ >= 0 && curbox_ < document_.columns()) {
        Box box = document_.box(curbox_);
        apply(box, items[index]->text());
        recordBoxEdit(curbox_, document_.box(curbox_), box, edit);
    }
}

bool VolvelleWindow::_OneFont_Action(int index)
{
    checkOnlyAndApply(QStringLiteral("OneFont"), index, BoxEdit::Font,
                      [](Box &box, const QString &caption) { box.boxtextfont = caption; });
    return true;
}

bool VolvelleWindow::_OneSize_Action(int index)
{
    checkOnlyAndApply(QStringLiteral("OneSize"), index, BoxEdit::TextSize,
                      [](Box &box, const QString &caption) { box.boxtextsize = caption.toFloat(); });
    return true;
}

bool VolvelleWindow::_ColumnsShowPicture_Action()
{
    QAction *showPicture = menu_.item(QStringLiteral("ColumnsShowPicture"));
    // A checkable action has already flipped itself when it was triggered from the menu.
    const bool state = showPicture->isChecked();
    if (curbox_ >= 0 && curbox_ < document_.columns()) {
        Box box = document_.box(curbox_);
        box.boxpictureflag = state;
        recordBoxEdit(curbox_, document_.box(curbox_), box, BoxEdit::ShowPicture);
    }
    return true;
}

bool VolvelleWindow::_AppleAboutOrbiscribe_Action()
{
    AboutOrbiscribe::showNewWithKeysOf(menu_);
    return true;
}

// ---------------------------------------------------------------- table

void VolvelleWindow::openCell(int row, int column)
{
    if (row < 0 || row >= document_.rows() || column < 0 || column >= document_.columns())
        return;
    const QModelIndex cell = document_.index(row, column);
    table_->setCurrentIndex(cell);
    table_->edit(cell);
}

bool VolvelleWindow::ViewData_CellClick(int row, int column)
{
    SelectBox(column);
    redrawCanvas();
    openCell(row, column);
    return false;
}

bool VolvelleWindow::ViewData_CellKeyDown(int row, int column, const QString &key)
{
    if (!key.startsWith(QChar(9)))
        return false;
    int nextColumn = column + 1;
    int nextRow = row;
    if (nextColumn >= document_.columns()) {
        nextColumn = 0;
        nextRow = row + 1;
    }
    // Tab in the last cell of the last row stays where it is.
    if (nextRow >= document_.rows())
        return true;
    SelectBox(nextColumn);
    redrawCanvas();
    openCell(nextRow, nextColumn);
    return true;
}

bool VolvelleWindow::ViewData_HeaderPressed(int column)
{
    if (!updating_) {
        SelectBox(column);
        redrawCanvas();
    }
    return true;
}

QString VolvelleWindow::AskFor(const QString &question)
{
    return prompts_.askFor(this, question);
}

bool VolvelleWindow::_RowsInsert_Action()
{
    const int selected = table_->selectedRow();
    const int at = selected >= 0 ? selected : document_.rows();
    record(std::make_unique<InsertRowCommand>(document_, at));
    table_->selectRow(at);
    redrawCanvas();
    return true;
}

bool VolvelleWindow::_RowsDelete_Action()
{
    const int selected = table_->selectedRow();
    if (selected >= 0 && document_.rows() > 1)
        record(std::make_unique<DeleteRowCommand>(document_, selected));
    redrawCanvas();
    return true;
}

bool VolvelleWindow::_ColumnsInsert_Action()
{
    const QString name = AskFor(QStringLiteral("Name of the new column"));
    if (name.isEmpty())
        return true;
    DoNewBox(name, true);
    // What is typed next goes under the new, marked heading.
    const int row = std::max(table_->currentIndex().row(), 0);
    if (row < document_.rows())
        table_->setCurrentIndex(document_.index(row, document_.columns() - 1));
    return true;
}

void VolvelleWindow::clearSelection()
{
    curbox_ = -1;
    updating_ = true;
    document_.setMarkedColumn(-1);
    updating_ = false;
}

bool VolvelleWindow::_ColumnsDelete_Action()
{
    if (curbox_ < 0 || curbox_ >= document_.columns() || document_.columns() <= 1)
        return true;
    const int column = curbox_;
    clearSelection();
    record(std::make_unique<DeleteColumnCommand>(document_, column));
    redrawCanvas();
    return true;
}

bool VolvelleWindow::_ColumnsSetName_Action()
{
    const QString name = AskFor(QStringLiteral("New name for the column"));
    // With no box selected there is no column to rename.
    if (!name.isEmpty() && curbox_ >= 0 && curbox_ < document_.columns() && name != document_.heading(curbox_))
        record(std::make_unique<RenameColumnCommand>(document_, curbox_, name));
    return true;
}

bool VolvelleWindow::_EditZeroAngle_Action()
{
    if (curbox_ < 0 || curbox_ >= document_.columns())
        return true;
    Box box = document_.box(curbox_);
    box.boxorientation = 0.0f;
    recordBoxEdit(curbox_, document_.box(curbox_), box, BoxEdit::ZeroAngle);
    redrawCanvas();
    return true;
}

// ---------------------------------------------------------------- files

bool VolvelleWindow::DoSave()
{
    const QString path = document_.theFile();
    if (path.isEmpty() || !mayReplaceOnDisk(path))
        return false;
    const VolvelleFile::SaveResult result = VolvelleFile::save(document_.contents(), path);
    if (result.status != VolvelleFile::SaveStatus::Saved) {
        prompts_.showMessage(this, result.message);
        return false;
    }
    knownFile_.remember(path);
    history_.markSaved();
    updateTitle();
    emit documentSaved(path);
    return true;
}

bool VolvelleWindow::mayReplaceOnDisk(const QString &path)
{
    if (!knownFile_.changedOnDisk(path))
        return true;
    const QString answer = prompts_.askYesOrNo(
        this, QStringLiteral("The file ") + QFileInfo(path).fileName()
                  + QStringLiteral(" has been changed on disk since this window opened or saved it. "
                                   "Do you want to replace it with this window's document?"));
    return answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

bool VolvelleWindow::saveDocument(bool askForFile)
{
    const QString previous = document_.theFile();
    if (askForFile || previous.isEmpty()) {
        const QString chosen = prompts_.chooseSaveFileIn(this, StartFolder(previous), QStringLiteral("volvelle"),
                                                         QStringLiteral("Saved Volvelle"));
        if (chosen.isEmpty())
            return false;
        RememberFolder(chosen);
        document_.setTheFile(chosen);
    }
    if (DoSave())
        return true;
    // The window stays bound to the file its title names.
    document_.setTheFile(previous);
    return false;
}

bool VolvelleWindow::_FileSave_Action()
{
    saveDocument(false);
    return true;
}

bool VolvelleWindow::_FileSaveAs_Action()
{
    saveDocument(true);
    return true;
}

bool VolvelleWindow::_FileImportData_Action()
{
    // A changed document redraws the canvas itself; the import clears the
    // selection when its column is gone.
    if (runImportData(this, document_, curbox_, prompts_, history_))
        OfferArrangeAfterImport(this, document_, history_, prompts_);
    return true;
}

bool VolvelleWindow::_FileExportData_Action()
{
    runExportData(this, document_, prompts_);
    return true;
}

bool VolvelleWindow::_FileImportBackdrop_Action()
{
    if (RunImportBackdrop(this, document_, prompts_, history_))
        canvas_->repaint();
    return true;
}

bool VolvelleWindow::_FilePageSetup_Action()
{
    RunPageSetup(this, document_, prompts_, history_);
    return true;
}

bool VolvelleWindow::_FileExportVolvelle_Action()
{
    if (!GoOnDespiteMisfits(this, prompts_, fitWatcher_->report().count(), QStringLiteral("Export")))
        return true;
    ExportDialog dialog(document_, renderer_, curbox_, prompts_, this);
    prompts_.execDialog(dialog);
    return true;
}

bool VolvelleWindow::_FilePrint_Action()
{
    if (!GoOnDespiteMisfits(this, prompts_, fitWatcher_->report().count(), QStringLiteral("Print")))
        return true;
    PrintWindow dialog(document_, renderer_, curbox_, prompts_, this);
    prompts_.execDialog(dialog);
    return true;
}

bool VolvelleWindow::_FileExportForMaking_Action()
{
    // The fit question comes after the dialog, at the diameter confirmed there.
    QString written;
    if (RunExportForMaking(this, document_, prompts_, history_, &written))
        statusBar()->showMessage(written, 10000);
    return true;
}

bool VolvelleWindow::_FilePrintSheet_Action()
{
    if (!GoOnDespiteMisfits(this, prompts_, fitWatcher_->report().count(), QStringLiteral("Print")))
        return true;
    RunPrintSheet(this, document_, prompts_);
    return true;
}

bool VolvelleWindow::_FilePreview_Action()
{
    canvas_->showPreviewOnce();
    return true;
}

bool VolvelleWindow::_EditUndo_Action()
{
    history_.undo();
    return true;
}

bool VolvelleWindow::_EditRedo_Action()
{
    history_.redo();
    return true;
}

bool VolvelleWindow::_ColumnsGeometry_Action()
{
    if (curbox_ < 0 || curbox_ >= document_.columns())
        return true;
    const int column = curbox_;
    BoxGeometryDialog dialog(document_.box(column), MillimetresPerDiscUnit(document_.printerInfo()), this);
    if (prompts_.execDialog(dialog) == QDialog::Accepted && column < document_.columns())
        recordBoxEdit(column, document_.box(column), dialog.box(), BoxEdit::Placement);
    return true;
}

bool VolvelleWindow::_EditCopy_Action()
{
    // Cells selected in the table are what a person copies there; else the picture.
    if (tableCommands_->hasActiveSelection()) {
        tableCommands_->copy();
        return true;
    }
    const int n = std::min(canvas_->width(), canvas_->height());
    if (n <= 0)
        return true;
    const QImage picture = canvas_->showingPreview() ? CreateTextPage(n, 1.0f) : CreateFrontPage(n, false);
    QApplication::clipboard()->setImage(picture);
    return true;
}

bool VolvelleWindow::_EditCut_Action()
{
    tableCommands_->cut();
    return true;
}

bool VolvelleWindow::_EditPaste_Action()
{
    tableCommands_->paste();
    return true;
}

bool VolvelleWindow::_EditClear_Action()
{
    tableCommands_->clear();
    return true;
}

bool VolvelleWindow::_RowsFillDown_Action()
{
    tableCommands_->fillDown();
    return true;
}

bool VolvelleWindow::_RowsFillSeries_Action()
{
    tableCommands_->fillSeries();
    return true;
}

// ---------------------------------------------------------------- closing

bool VolvelleWindow::CheckClose()
{
    commitPendingEdits();
    if (!document_.modified())
        return true;
    const QString answer = prompts_.askYesOrNo(
        this, QStringLiteral("The window ") + documentName()
                  + QStringLiteral(" has been modified, do you want to save your changes?"));
    if (answer.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0)
        return false;
    if (answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return saveDocument(false); // a cancelled or failed save keeps the window open
    return true;
}

bool VolvelleWindow::Event_CancelClose(bool)
{
    if (CheckClose()) {
        document_.setModified(false);
        return false;
    }
    return true;
}

void VolvelleWindow::closeEvent(QCloseEvent *event)
{
    commitPendingEdits();
    if (closeAgreed_ || !Event_CancelClose(false)) {
        event->accept();
        emit closed();
        return;
    }
    event->ignore();
}

bool VolvelleWindow::_FileClose_Action()
{
    if (CheckClose()) {
        // Already agreed: the close event must not ask a second time.
        closeAgreed_ = true;
        close();
    }
    return true;
}

// ---------------------------------------------------------------- dropped files

namespace {

QStringList droppedDocuments(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".vol"), Qt::CaseInsensitive))
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

void VolvelleWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedDocuments(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QMainWindow::dragEnterEvent(event);
}

void VolvelleWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedDocuments(event->mimeData());
    if (paths.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    for (const QString &path : paths)
        emit openRequested(path);
}
