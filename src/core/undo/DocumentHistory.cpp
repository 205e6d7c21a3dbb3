#include "core/undo/DocumentHistory.h"

#include "core/document/VolvelleDocument.h"

DocumentHistory::DocumentHistory(VolvelleDocument &document, QObject *parent)
    : QObject(parent)
    , document_(document)
{
    // The commands mark the document modified as they change it; the stack
    // then says whether that is the saved state again.
    connect(&stack_, &QUndoStack::indexChanged, this, [this] {
        resyncModified();
        emit stepped();
    });
    connect(&stack_, &QUndoStack::cleanChanged, this, &DocumentHistory::resyncModified);
}

DocumentHistory::~DocumentHistory()
{
    // The stack clears itself as it goes; nobody may hear of it, the window
    // holding this history is already half gone.
    stack_.blockSignals(true);
}

void DocumentHistory::push(std::unique_ptr<QUndoCommand> command)
{
    stack_.push(command.release());
}

QString DocumentHistory::undoCaption() const
{
    const QString text = stack_.undoText();
    return text.isEmpty() || !stack_.canUndo() ? tr("Undo") : tr("Undo %1").arg(text);
}

QString DocumentHistory::redoCaption() const
{
    const QString text = stack_.redoText();
    return text.isEmpty() || !stack_.canRedo() ? tr("Redo") : tr("Redo %1").arg(text);
}

void DocumentHistory::markSaved()
{
    stack_.setClean();
    document_.setModified(false);
}

void DocumentHistory::forget()
{
    stack_.clear();
    document_.setModified(false);
}

void DocumentHistory::markUnsaved()
{
    stack_.resetClean();
    document_.setModified(true);
}

void DocumentHistory::resyncModified()
{
    document_.setModified(!stack_.isClean());
}
