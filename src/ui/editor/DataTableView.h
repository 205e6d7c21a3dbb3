#pragma once

#include <QTableView>
#include <vector>

// The data table under the canvas. It shows the document's own cells; a click
// opens a cell for editing, Tab moves on to the next cell (wrapping to the
// next row), headings select a column instead of sorting, and a row selected
// by its heading can be dragged to a new place, which becomes the document's
// order. Elsewhere a drag, Shift with a click or the arrows select a
// rectangle of cells.
class DataTableView : public QTableView
{
    Q_OBJECT

public:
    explicit DataTableView(QWidget *parent = nullptr);

    // The row a drop at this viewport position lands on.
    int dropRowAt(const QPoint &viewportPosition) const;
    // The row of the current cell when it is selected, else the selection's
    // first row; -1 without a selection.
    int selectedRow() const;
    // Every row the selection touches, top to bottom (none without a selection).
    std::vector<int> selectedRows() const;
    // Stores the text of a cell still being edited and closes its editor.
    void commitOpenEditor();
    // A cell editor is open with text that differs from its cell's.
    bool openEditorHoldsChange() const;

signals:
    // Tab left cell (row, column); the window decides where editing goes next.
    void tabPressed(int row, int column);
    // A row was dragged from one index to another.
    void rowMoveRequested(int from, int to);
    // A key (arrows, Home/End, Shift+Tab, ...) made another column current.
    void columnChosenByKey(int column);

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void reportColumnChange(int before);

    int dragSourceRow_ = -1;
};
