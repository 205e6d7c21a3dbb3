#pragma once

#include <QObject>

class QString;
class VolvelleWindow;

// The table's cursor and rows: a click opens a cell and selects its box, Tab
// moves on (wrapping to the next row), a heading press or a key into another
// column selects that box, a row dragged by its heading moves, and Rows ▸
// Insert and Delete act at the selected row.
class TableNavigation : public QObject
{
    Q_OBJECT

public:
    // Follows the window's table from now on.
    explicit TableNavigation(VolvelleWindow &window);

    bool ViewData_CellClick(int row, int column);
    // True when the key moved on (Tab), including a Tab in the very last cell.
    bool ViewData_CellKeyDown(int row, int column, const QString &key);
    bool ViewData_HeaderPressed(int column);

    void insertRow();
    void deleteRow();

private:
    void selectBoxAndRedraw(int column);
    void openCell(int row, int column);

    VolvelleWindow &window_;
};
