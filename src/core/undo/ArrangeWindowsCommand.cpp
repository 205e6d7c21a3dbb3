/*
 * Undo step that swaps every box, and the page-setup text, between the layouts before and after an
 * arrangement. Undo and redo each set the text first and then the boxes.
 */
#include "core/undo/ArrangeWindowsCommand.h"

#include <QObject>

ArrangeWindowsCommand::ArrangeWindowsCommand(VolvelleDocument &document, const std::vector<Box> &before,
                                             const std::vector<Box> &after, const QString &infoBefore,
                                             const QString &infoAfter)
    : QUndoCommand(QObject::tr("Arrange Windows"))
    , document_(document)
    , before_(before)
    , after_(after)
    , infoBefore_(infoBefore)
    , infoAfter_(infoAfter)
{
}

void ArrangeWindowsCommand::showBoxes(VolvelleDocument &document, const std::vector<Box> &boxes)
{
    // Columns beyond either the document or the list are left alone. A box whose saved fields
    // already match is not set again, so a previewed layout is not written twice.
    const int count = std::min(document.columns(), int(boxes.size()));
    for (int column = 0; column < count; ++column)
        if (!document.box(column).sameSavedFields(boxes[size_t(column)]))
            document.setBox(column, boxes[size_t(column)]);
}

void ArrangeWindowsCommand::undo()
{
    document_.setPrinterInfo(infoBefore_);
    showBoxes(document_, before_);
}

void ArrangeWindowsCommand::redo()
{
    document_.setPrinterInfo(infoAfter_);
    showBoxes(document_, after_);
}
