/*
 * Sets up a table view over the document's cells with spreadsheet-like selection. Several jobs go
 * to its owner as signals. Tab in an editor becomes tabPressed with the cell just edited. A key
 * press or a closed editor that leaves the cursor in another column emits columnChosenByKey. A row
 * dragged inside the view becomes rowMoveRequested rather than a model move. Dragging is switched
 * on for each press, and only on a row already selected whole. startDrag records the source row
 * that dropEvent reads, and it is -1 outside a drag.
 */
#include "ui/editor/DataTableView.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMetaProperty>
#include <QMouseEvent>
#include <algorithm>

DataTableView::DataTableView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("ViewData"));
    // A rectangle of cells, as spreadsheets select; a row heading selects the row.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(false);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Editing starts on the edit key, on any typed key, or on a double click.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::DoubleClicked);
    // Tab does not move the cursor inside the view. An editor's Tab arrives in closeEditor as
    // EditNextItem instead.
    setTabKeyNavigation(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    // A drop inserts between rows rather than overwriting the row under it.
    setDragDropOverwriteMode(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont tableFont = font();
    tableFont.setPointSize(10);
    setFont(tableFont);
}

int DataTableView::selectedRow() const
{
    const QItemSelectionModel *selection = selectionModel();
    // -1 when nothing is selected.
    if (!selection || !selection->hasSelection())
        return -1;
    const QModelIndex current = currentIndex();
    // The current cell's row is preferred when it is selected; otherwise the top row of the first
    // selected range.
    if (current.isValid() && selection->isSelected(current))
        return current.row();
    return selection->selection().first().top();
}

std::vector<int> DataTableView::selectedRows() const
{
    std::vector<int> rows;
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return rows;
    // Every row of every range is gathered, then sorted and deduplicated: ranges 2–4 and 3–5 give
    // 2, 3, 4, 5.
    for (const QItemSelectionRange &range : selection->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void DataTableView::commitOpenEditor()
{
    // Outside editing there is no open editor to commit.
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // The typed text is written through the delegate, then the editor closes with NoHint so the
    // cursor stays where it is.
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool DataTableView::openEditorHoldsChange() const
{
    if (state() != QAbstractItemView::EditingState || !model())
        return false;
    const QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return false;
    // Reads the editor's user property, such as a line edit's text, and compares it with the
    // model's edit value.
    const QVariant typed = editor->property(editor->metaObject()->userProperty().name());
    return typed.toString() != model()->data(currentIndex(), Qt::EditRole).toString();
}

void DataTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Taken before closing, since closing with a hint may move the cursor.
    const QModelIndex edited = currentIndex();
    if (hint == QAbstractItemDelegate::EditNextItem) {
        // The view must not move on by itself; the owner decides where Tab goes.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        emit tabPressed(edited.row(), edited.column());
        return;
    }
    QTableView::closeEditor(editor, hint);
    // Enter or another hint may have moved the cursor to another column.
    reportColumnChange(edited.column());
}

void DataTableView::mousePressEvent(QMouseEvent *event)
{
    // A press on a row already selected whole (by its heading) drags that row;
    // anywhere else a press and a move select a rectangle of cells.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    const QItemSelectionModel *selection = selectionModel();
    // Decided before the base handler runs, so the press either starts a row drag or starts a
    // rectangle selection.
    setDragEnabled(pressed.isValid() && selection && selection->isRowSelected(pressed.row(), pressed.parent()));
    QTableView::mousePressEvent(event);
}

void DataTableView::keyPressEvent(QKeyEvent *event)
{
    // Taken before the base handler moves the cursor.
    const int before = currentIndex().column();
    QTableView::keyPressEvent(event);
    reportColumnChange(before);
}

void DataTableView::reportColumnChange(int before)
{
    const QModelIndex now = currentIndex();
    if (now.isValid() && now.column() != before)
        emit columnChosenByKey(now.column());
}

int DataTableView::dropRowAt(const QPoint &viewportPosition) const
{
    // The dragged row takes the place of the row it is dropped on; below the
    // last row it becomes the last.
    const int row = rowAt(viewportPosition.y());
    // With 5 rows, a drop below the last row gives 4; with no model it gives -1, which dropEvent
    // ignores.
    return row >= 0 ? row : (model() ? model()->rowCount() - 1 : -1);
}

void DataTableView::startDrag(Qt::DropActions supportedActions)
{
    // The row being dragged: the selected row, or the current row when nothing is selected.
    dragSourceRow_ = selectedRow();
    if (dragSourceRow_ < 0)
        dragSourceRow_ = currentIndex().row();
    QTableView::startDrag(supportedActions);
    // Reset once the drag has ended, so a later drop from elsewhere finds -1.
    dragSourceRow_ = -1;
}

void DataTableView::dragMoveEvent(QDragMoveEvent *event)
{
    // Only drags started in this view are taken.
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event);
    // Accepted after the base handler, which may have refused the position.
    event->acceptProposedAction();
}

void DataTableView::dropEvent(QDropEvent *event)
{
    if (event->source() != this || dragSourceRow_ < 0) {
        event->ignore();
        return;
    }
    const int to = dropRowAt(event->position().toPoint());
    const int from = dragSourceRow_;
    // The move is ours; the view must not also remove the dragged rows.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // A drop on its own row asks for no move.
    if (to >= 0 && to != from)
        emit rowMoveRequested(from, to);
}
