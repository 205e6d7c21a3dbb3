#pragma once

#include "core/document/VolvelleDocument.h"

#include <QImage>
#include <QUndoCommand>

// One command per kind of change to a document. Each does its change on
// redo() (also when first pushed) and puts the document back on undo(); the
// text is what Edit ▸ Undo names.

class SetCellCommand : public QUndoCommand
{
public:
    SetCellCommand(VolvelleDocument &document, int row, int column, const QString &text);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int row_;
    int column_;
    QString before_;
    QString after_;
};

class InsertRowCommand : public QUndoCommand
{
public:
    InsertRowCommand(VolvelleDocument &document, int at);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int at_;
};

class DeleteRowCommand : public QUndoCommand
{
public:
    DeleteRowCommand(VolvelleDocument &document, int row, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int row_;
    QStringList cells_;
};

class MoveRowCommand : public QUndoCommand
{
public:
    // 'to' is the final index of the moved row.
    MoveRowCommand(VolvelleDocument &document, int from, int to);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int from_;
    int to_;
};

// Adds a column at the right with empty cells.
class InsertColumnCommand : public QUndoCommand
{
public:
    InsertColumnCommand(VolvelleDocument &document, const QString &heading, const Box &box);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    QString heading_;
    Box box_;
};

// Removes a column with its heading, box and cells; undo puts all three back.
class DeleteColumnCommand : public QUndoCommand
{
public:
    DeleteColumnCommand(VolvelleDocument &document, int column);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int column_;
    QString heading_;
    Box box_;
    QStringList cells_;
};

class RenameColumnCommand : public QUndoCommand
{
public:
    RenameColumnCommand(VolvelleDocument &document, int column, const QString &name);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int column_;
    QString before_;
    QString after_;
};

// The kinds of change to one box, each its own step name.
enum class BoxEdit { Move, Size, Turn, ZeroAngle, Font, TextSize, ShowPicture, Placement, OtherFace };
QString BoxEditName(BoxEdit edit);

// A box's fields from `before` to `after`. A drag writes the box live and
// pushes this on release; its first redo then finds the box already changed.
class ChangeBoxCommand : public QUndoCommand
{
public:
    ChangeBoxCommand(VolvelleDocument &document, int column, const Box &before, const Box &after, BoxEdit edit);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    int column_;
    Box before_;
    Box after_;
};

// Everything the file holds at once, as an import does.
class ReplaceContentsCommand : public QUndoCommand
{
public:
    ReplaceContentsCommand(VolvelleDocument &document, const DocumentContents &contents, const QImage &backimage,
                           const QString &text);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    DocumentContents before_;
    QImage beforeImage_;
    DocumentContents after_;
    QImage afterImage_;
};

class SetBackdropCommand : public QUndoCommand
{
public:
    SetBackdropCommand(VolvelleDocument &document, const QImage &picture, const QString &path);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    QImage beforeImage_;
    QString beforePath_;
    QImage afterImage_;
    QString afterPath_;
};

// The page-setup text, which also holds the making settings. Pushed even when
// the text is unchanged: a confirmed page setup counts as a change.
class SetPrinterInfoCommand : public QUndoCommand
{
public:
    SetPrinterInfoCommand(VolvelleDocument &document, const QString &info, const QString &text);
    void undo() override;
    void redo() override;

private:
    VolvelleDocument &document_;
    QString before_;
    QString after_;
};
