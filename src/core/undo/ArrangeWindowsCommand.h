#pragma once

#include "core/document/VolvelleDocument.h"

#include <QUndoCommand>
#include <vector>

// Every box laid out anew, and the page-setup text when a new diameter goes
// with them, as one step ("Arrange Windows"). Like a drag, the boxes may
// already show the new layout when it is pushed (a preview); the first redo
// then finds them changed.
class ArrangeWindowsCommand : public QUndoCommand
{
public:
    ArrangeWindowsCommand(VolvelleDocument &document, const std::vector<Box> &before, const std::vector<Box> &after,
                          const QString &infoBefore, const QString &infoAfter);
    void undo() override;
    void redo() override;

    // Shows the boxes (as many as the document has columns) without a step.
    static void showBoxes(VolvelleDocument &document, const std::vector<Box> &boxes);

private:
    VolvelleDocument &document_;
    std::vector<Box> before_;
    std::vector<Box> after_;
    QString infoBefore_;
    QString infoAfter_;
};
