/*
 * Turns the table's clicks, Tab presses, heading presses, row drags and keyed column changes into
 * box selection, cell editing and row commands on the window's document. Every path that picks a
 * column goes through selectBoxAndRedraw, so the window's SelectBox and a canvas redraw always
 * happen together. The heading and keyed-column handlers do nothing while the window reports
 * updating(), which SelectBox sets while it marks a column, so the window's own marking does not
 * come back as a new choice. Row inserts, deletes and moves are pushed onto the window's history
 * as undoable commands.
 */
#include "ui/editor/TableNavigation.h"

#include "core/undo/DocumentCommands.h"
#include "ui/editor/DataTableView.h"
#include "ui/editor/VolvelleWindow.h"

#include <QGuiApplication>
#include <QHeaderView>

TableNavigation::TableNavigation(VolvelleWindow &window)
    : QObject(&window)
    , window_(window)
{
    DataTableView &table = window_.table();
    connect(&table, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // Shift or Ctrl with a click grows the selection rather than opening the cell.
        if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            selectBoxAndRedraw(index.column());
            return;
        }
        // A plain click selects the column's box and then opens the cell's editor.
        ViewData_CellClick(index.row(), index.column());
    });
    connect(&table, &DataTableView::tabPressed, this,
            [this](int row, int column) { ViewData_CellKeyDown(row, column, QStringLiteral("\t")); });
    connect(table.horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int column) { ViewData_HeaderPressed(column); });
    connect(&table, &DataTableView::rowMoveRequested, this, [this](int from, int to) {
        window_.history().push(std::make_unique<MoveRowCommand>(window_.document(), from, to));
        // The row is selected at its new index after the push, so the selection follows the moved
        // row.
        window_.table().selectRow(to);
    });
    connect(&table, &DataTableView::columnChosenByKey, this, [this](int column) {
        // Comparing with curbox() avoids reselecting and redrawing when the key stays in the
        // selected column.
        if (!window_.updating() && column != window_.curbox())
            selectBoxAndRedraw(column);
    });
}

void TableNavigation::selectBoxAndRedraw(int column)
{
    window_.SelectBox(column);
    window_.redrawCanvas();
}

void TableNavigation::openCell(int row, int column)
{
    const VolvelleDocument &document = window_.document();
    // An out-of-range cell is ignored, so callers need not check bounds before asking for an
    // editor.
    if (row < 0 || row >= document.rows() || column < 0 || column >= document.columns())
        return;
    const QModelIndex cell = document.index(row, column);
    window_.table().setCurrentIndex(cell);
    window_.table().edit(cell);
}

bool TableNavigation::ViewData_CellClick(int row, int column)
{
    selectBoxAndRedraw(column);
    openCell(row, column);
    return false;
}

bool TableNavigation::ViewData_CellKeyDown(int row, int column, const QString &key)
{
    // Only key text starting with a Tab is handled; anything else returns false.
    if (!key.startsWith(QChar(9)))
        return false;
    // Example: in a 4-column table, Tab at row 2, column 1 goes to row 2, column 2; at row 2,
    // column 3 it wraps to row 3, column 0.
    int nextColumn = column + 1;
    int nextRow = row;
    if (nextColumn >= window_.document().columns()) {
        nextColumn = 0;
        nextRow = row + 1;
    }
    // Tab in the last cell of the last row stays where it is.
    if (nextRow >= window_.document().rows())
        return true;
    selectBoxAndRedraw(nextColumn);
    openCell(nextRow, nextColumn);
    return true;
}

bool TableNavigation::ViewData_HeaderPressed(int column)
{
    if (!window_.updating())
        selectBoxAndRedraw(column);
    return true;
}

void TableNavigation::insertRow()
{
    VolvelleDocument &document = window_.document();
    const int selected = window_.table().selectedRow();
    // With no selected row, the index is rows(), one past the last row.
    const int at = selected >= 0 ? selected : document.rows();
    window_.history().push(std::make_unique<InsertRowCommand>(document, at));
    window_.table().selectRow(at);
    window_.redrawCanvas();
}

void TableNavigation::deleteRow()
{
    VolvelleDocument &document = window_.document();
    std::vector<int> rows = window_.table().selectedRows();
    // The table keeps one row: with every row selected, the first stays.
    while (!rows.empty() && int(rows.size()) >= document.rows())
        rows.erase(rows.begin());
    // Example: with rows 0, 1 and 2 selected in a 3-row table, the loop above drops row 0, leaving
    // 1 and 2. A single row is its own step, while several rows become children of one parent
    // command, so one Undo restores them all.
    if (rows.size() == 1) {
        window_.history().push(std::make_unique<DeleteRowCommand>(document, rows.front()));
    } else if (!rows.empty()) {
        // From the bottom up, so each row number still names its row; one step.
        auto all = std::make_unique<QUndoCommand>(tr("Delete Rows"));
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            new DeleteRowCommand(document, *row, all.get());
        window_.history().push(std::move(all));
    }
    // The canvas is redrawn even when no row was deleted.
    window_.redrawCanvas();
}
