/*
 * Writes a block of cells into the document as one undoable step. The constructor records, before
 * anything changes, how many rows and columns the block needs beyond the current table and the old
 * texts of the part that already exists. Redo grows the table and then writes the new block. Undo
 * writes the old texts back and then removes the grown rows and columns. Undo expects the table to
 * be the same size it was just after redo.
 */
#include "core/undo/WriteCellsCommand.h"

#include <algorithm>
#include <utility>

// A negative row or column is clamped to 0, so the block always starts inside the table or at its
// right or bottom edge.
WriteCellsCommand::WriteCellsCommand(VolvelleDocument &document, int row, int column, CellBlock block,
                                     const Box &newBox, const QString &text)
    : QUndoCommand(text)
    , document_(document)
    , row_(std::max(row, 0))
    , column_(std::max(column, 0))
    , after_(std::move(block))
    , newBox_(newBox)
{
    const int rows = int(after_.size());
    const int columns = BlockColumns(after_);
    // Whatever does not fit counts as added. For example, with 10 rows in the table, a block of 3
    // rows written at row 8 gives addedRows_ = 1 and keptRows = 2.
    addedRows_ = std::max(0, row_ + rows - document.rows());
    addedColumns_ = std::max(0, column_ + columns - document.columns());
    const int keptRows = rows - addedRows_;
    const int keptColumns = columns - addedColumns_;
    for (int r = 0; r < keptRows; ++r) {
        QStringList cells;
        // keptColumns can be negative when the block starts past the last column, so the
        // reservation is clamped to zero.
        cells.reserve(std::max(keptColumns, 0));
        for (int c = 0; c < keptColumns; ++c)
            cells << document.cell(row_ + r, column_ + c);
        before_.push_back(cells);
    }
}

void WriteCellsCommand::redo()
{
    // The table is grown first, columns and then rows, so that setCellBlock finds every target
    // cell already there.
    for (int c = 0; c < addedColumns_; ++c)
        document_.appendColumn(QString(), newBox_);
    document_.insertEmptyRows(document_.rows(), addedRows_);
    write(after_);
}

void WriteCellsCommand::undo()
{
    // The old texts go back before anything is removed; they cover only the cells that existed
    // before, so the added cells are simply dropped with their rows and columns.
    write(before_);
    // The added rows and columns are taken from the end and the right, which matches where redo
    // put them.
    document_.removeRowsAt(document_.rows() - addedRows_, addedRows_);
    for (int c = 0; c < addedColumns_; ++c)
        document_.removeColumnAt(document_.columns() - 1);
}

void WriteCellsCommand::write(const CellBlock &block)
{
    document_.setCellBlock(row_, column_, block);
}
