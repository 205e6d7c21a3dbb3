#pragma once

#include <QObject>
#include <QUndoStack>
#include <memory>

class QUndoCommand;
class VolvelleDocument;

// One document's undo history. Every change to what the file holds is pushed
// here as a command; the stack's clean state is the state last saved, so the
// document's modified flag follows undo and redo back to it.
class DocumentHistory : public QObject
{
    Q_OBJECT

public:
    explicit DocumentHistory(VolvelleDocument &document, QObject *parent = nullptr);
    ~DocumentHistory() override;

    QUndoStack &stack() { return stack_; }
    const QUndoStack &stack() const { return stack_; }

    // Runs the command and keeps it as the next step to undo.
    void push(std::unique_ptr<QUndoCommand> command);
    void undo() { stack_.undo(); }
    void redo() { stack_.redo(); }
    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    // "Undo Move Box" / "Redo Move Box"; plain "Undo" / "Redo" when there is none.
    QString undoCaption() const;
    QString redoCaption() const;

    // The document now matches its file: this is the state undo returns to.
    void markSaved();
    // A new content with no history (a file was opened).
    void forget();
    // The document differs from its file though there is nothing to undo
    // (it was recovered): no undo or redo leads back to a saved state.
    void markUnsaved();
    // After a live edit that ended where it began, the flag is the stack's again.
    void resyncModified();

signals:
    // After every push, undo and redo.
    void stepped();

private:
    VolvelleDocument &document_;
    QUndoStack stack_;
};
