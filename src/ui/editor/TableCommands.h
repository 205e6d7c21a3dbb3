#pragma once

#include "core/document/Box.h"
#include "core/table/CellBlock.h"

#include <QObject>
#include <QRect>
#include <functional>

class DataTableView;
class DocumentHistory;
class Prompts;
class QWidget;
class VolvelleDocument;

// The table's own editing commands: copy, cut, paste and clear of a rectangle
// of cells, Fill Down and Fill Series. Each change is one undoable step.
class TableCommands : public QObject
{
    Q_OBJECT

public:
    // newBox gives the box of a column that a paste adds, as Insert Column makes it.
    TableCommands(QWidget &window, DataTableView &table, VolvelleDocument &document, DocumentHistory &history,
                  Prompts &prompts, std::function<Box()> newBox);

    // The selected cells as a rectangle (x: column, y: row); empty for none.
    QRect selectedCells() const;
    // Copy, Cut and Clear act on the table while it has the focus and a selection.
    bool hasActiveSelection() const;
    // The clipboard holds text and the table has a current cell.
    bool canPaste() const;
    // The table has a selection to fill.
    bool canFill() const;
    // Whether the clipboard text would fill more than one cell.
    static bool clipboardHoldsSeveralCells();

    void copy();
    void cut();
    void clear();
    void paste();
    void fillDown();
    void fillSeries();

signals:
    // The selection, the focus or the clipboard changed what can be done.
    void availabilityChanged();

private:
    CellBlock cellsIn(const QRect &cells) const;
    // Pushes one step unless it would change nothing; selects what was written.
    void write(int row, int column, const CellBlock &block, const QString &name);

    QWidget &window_;
    DataTableView &table_;
    VolvelleDocument &document_;
    DocumentHistory &history_;
    Prompts &prompts_;
    std::function<Box()> newBox_;
};
