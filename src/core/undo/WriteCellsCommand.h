#pragma once

#include "core/document/VolvelleDocument.h"
#include "core/table/CellBlock.h"

#include <QUndoCommand>

// Writes a rectangle of texts into the table as one step (Paste, Cut, Clear,
// Fill Down, Fill Series). Where the block runs past the last row or column
// the table grows: rows are added at the end, and columns at the right with
// empty headings and the given box. Undo puts every cell back and removes
// what was added.
class WriteCellsCommand : public QUndoCommand
{
public:
    WriteCellsCommand(VolvelleDocument &document, int row, int column, CellBlock block, const Box &newBox,
                      const QString &text);
    void undo() override;
    void redo() override;

    int addedRows() const { return addedRows_; }
    int addedColumns() const { return addedColumns_; }

private:
    void write(const CellBlock &block);

    VolvelleDocument &document_;
    int row_;
    int column_;
    CellBlock after_;
    CellBlock before_; // the cells that existed, clipped to the table as it was
    Box newBox_;
    int addedRows_ = 0;
    int addedColumns_ = 0;
};
