/*
 * Undo commands for each kind of document edit; each holds the document by reference and the
 * values on both sides of the change. Most read the old value from the document when constructed,
 * so they must be built before the document changes. ChangeBoxCommand instead takes both boxes
 * from the caller. Redo and undo then write one side or the other.
 */
#include "core/undo/DocumentCommands.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// Translates under the context "DocumentCommands", so the step names of every class here share one
// translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("DocumentCommands", text);
}

} // namespace

// The old text is read here, before pushing the command runs redo().
SetCellCommand::SetCellCommand(VolvelleDocument &document, int row, int column, const QString &text)
    : QUndoCommand(tr("Typing"))
    , document_(document)
    , row_(row)
    , column_(column)
    , before_(document.cell(row, column))
    , after_(text)
{
}

void SetCellCommand::undo()
{
    document_.setCell(row_, column_, before_);
}

void SetCellCommand::redo()
{
    document_.setCell(row_, column_, after_);
}

// The place is clamped to [0, rows()] at construction, so redo and undo use the same index: -3
// becomes 0.
InsertRowCommand::InsertRowCommand(VolvelleDocument &document, int at)
    : QUndoCommand(tr("Insert Row"))
    , document_(document)
    , at_(std::clamp(at, 0, document.rows()))
{
}

void InsertRowCommand::undo()
{
    document_.removeRowAt(at_);
}

void InsertRowCommand::redo()
{
    document_.insertEmptyRow(at_);
}

// Copies the row's cells now. With a parent, this command runs as part of the parent's single undo
// step.
DeleteRowCommand::DeleteRowCommand(VolvelleDocument &document, int row, QUndoCommand *parent)
    : QUndoCommand(tr("Delete Row"), parent)
    , document_(document)
    , row_(row)
{
    for (int c = 0; c < document.columns(); ++c)
        cells_.append(document.cell(row, c));
}

// Inserts an empty row at the same index and refills as many columns as were copied.
void DeleteRowCommand::undo()
{
    document_.insertEmptyRow(row_);
    for (int c = 0; c < cells_.size(); ++c)
        document_.setCell(row_, c, cells_.at(c));
}

void DeleteRowCommand::redo()
{
    document_.removeRowAt(row_);
}

MoveRowCommand::MoveRowCommand(VolvelleDocument &document, int from, int to)
    : QUndoCommand(tr("Move Row"))
    , document_(document)
    , from_(from)
    , to_(to)
{
}

// Because to_ is the final index of the moved row, moving from to_ back to from_ restores the
// order.
void MoveRowCommand::undo()
{
    document_.moveRow(to_, from_);
}

void MoveRowCommand::redo()
{
    document_.moveRow(from_, to_);
}

InsertColumnCommand::InsertColumnCommand(VolvelleDocument &document, const QString &heading, const Box &box)
    : QUndoCommand(tr("Insert Column"))
    , document_(document)
    , heading_(heading)
    , box_(box)
{
}

// Removes the last column, which is the one redo appended as long as steps are undone in order.
void InsertColumnCommand::undo()
{
    document_.removeColumnAt(document_.columns() - 1);
}

void InsertColumnCommand::redo()
{
    document_.appendColumn(heading_, box_);
}

// Heading, box and every cell are copied now, so undo can rebuild the column at its old place.
DeleteColumnCommand::DeleteColumnCommand(VolvelleDocument &document, int column)
    : QUndoCommand(tr("Delete Column"))
    , document_(document)
    , column_(column)
    , heading_(document.heading(column))
    , box_(document.box(column))
{
    for (int r = 0; r < document.rows(); ++r)
        cells_.append(document.cell(r, column));
}

void DeleteColumnCommand::undo()
{
    document_.insertColumnAt(column_, heading_, box_, cells_);
}

void DeleteColumnCommand::redo()
{
    document_.removeColumnAt(column_);
}

RenameColumnCommand::RenameColumnCommand(VolvelleDocument &document, int column, const QString &name)
    : QUndoCommand(tr("Rename Column"))
    , document_(document)
    , column_(column)
    , before_(document.heading(column))
    , after_(name)
{
}

void RenameColumnCommand::undo()
{
    document_.setHeading(column_, before_);
}

void RenameColumnCommand::redo()
{
    document_.setHeading(column_, after_);
}

// Step names for box edits; a value outside the enum gives an empty name.
QString BoxEditName(BoxEdit edit)
{
    switch (edit) {
    case BoxEdit::Move:
        return tr("Move Box");
    case BoxEdit::Size:
        return tr("Size Box");
    case BoxEdit::Turn:
        return tr("Turn Box");
    case BoxEdit::ZeroAngle:
        return tr("Zero Angle");
    case BoxEdit::Font:
        return tr("Font");
    case BoxEdit::TextSize:
        return tr("Size");
    case BoxEdit::ShowPicture:
        return tr("Show Picture");
    case BoxEdit::Placement:
        return tr("Box Geometry");
    case BoxEdit::OtherFace:
        return tr("Move to Other Face");
    }
    return QString();
}

// Both boxes come from the caller rather than from the document, since a drag may already have
// written the new box.
ChangeBoxCommand::ChangeBoxCommand(VolvelleDocument &document, int column, const Box &before, const Box &after,
                                   BoxEdit edit)
    : QUndoCommand(BoxEditName(edit))
    , document_(document)
    , column_(column)
    , before_(before)
    , after_(after)
{
}

void ChangeBoxCommand::undo()
{
    document_.setBox(column_, before_);
}

void ChangeBoxCommand::redo()
{
    document_.setBox(column_, after_);
}

ReplaceContentsCommand::ReplaceContentsCommand(VolvelleDocument &document, const DocumentContents &contents,
                                               const QImage &backimage, const QString &text)
    : QUndoCommand(text)
    , document_(document)
    , before_(document.contents())
    , beforeImage_(document.backimage())
    , after_(contents)
    , afterImage_(backimage)
{
}

// Each direction swaps the contents and the backdrop image together, then marks the document
// modified.
void ReplaceContentsCommand::undo()
{
    document_.replaceContents(before_, beforeImage_);
    document_.setModified(true);
}

void ReplaceContentsCommand::redo()
{
    document_.replaceContents(after_, afterImage_);
    document_.setModified(true);
}

// The path is kept with the picture, so undo restores both.
SetBackdropCommand::SetBackdropCommand(VolvelleDocument &document, const QImage &picture, const QString &path)
    : QUndoCommand(tr("Import Backdrop"))
    , document_(document)
    , beforeImage_(document.backimage())
    , beforePath_(document.backdropPath())
    , afterImage_(picture)
    , afterPath_(path)
{
}

void SetBackdropCommand::undo()
{
    document_.setBackdrop(beforeImage_, beforePath_);
}

void SetBackdropCommand::redo()
{
    document_.setBackdrop(afterImage_, afterPath_);
}

// The old text is read at construction; redo sets the new one even when it is equal.
SetPrinterInfoCommand::SetPrinterInfoCommand(VolvelleDocument &document, const QString &info, const QString &text)
    : QUndoCommand(text)
    , document_(document)
    , before_(document.printerInfo())
    , after_(info)
{
}

void SetPrinterInfoCommand::undo()
{
    document_.setPrinterInfo(before_);
}

void SetPrinterInfoCommand::redo()
{
    document_.setPrinterInfo(after_);
}
