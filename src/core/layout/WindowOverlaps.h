#pragma once

#include "core/document/Box.h"

#include <vector>

// A window's outline: its four corners in disc units, in the order the box
// lists them.
struct WindowShape
{
    double x[4] = {};
    double y[4] = {};

    // The shape turned about the disc's centre, anticlockwise.
    WindowShape turned(double radians) const;
    // How near the outline comes to the disc's centre (0 when it covers it),
    // and how far its farthest corner lies.
    double nearest() const;
    double farthest() const;
};

WindowShape ShapeOf(const Box &box);
// A window's outline in the front's view for either face: a back window's
// (whose coordinates are as seen from the back) mirrored, so that its cells
// follow one another anticlockwise as a front window's do.
WindowShape CellShapeOf(const Box &box);

// Whether two outlines lie at least `clearance` apart. With no clearance,
// outlines that only touch are apart.
bool ShapesApart(const WindowShape &a, const WindowShape &b, double clearance = 0.0);

// Cells of one window on the text disc, one a row, are the window turned by
// row / rows of a turn. These say whether two windows' cells ever cover each
// other there: in the same row (the windows themselves overlap in their
// cover) or in any two rows. Windows of different faces show different sides
// of the disc and never cover each other.

// Whether a window's cells for different rows all stay `clearance` apart.
bool RowsApart(const Box &box, int rows, double clearance = 0.0);
// Whether the cells of two windows stay `clearance` apart in every pair of rows.
bool CellsApart(const Box &a, const Box &b, int rows, double clearance = 0.0);

// One way cells cover each other on the made wheel.
struct WindowCover
{
    enum class Kind {
        Windows,        // the two windows overlap in their cover
        NeighbourRows,  // a window's cells for nearby rows cover each other
        OtherRows       // the cells of two windows for different rows cover each other
    };
    Kind kind = Kind::Windows;
    int column = 0;
    int other = 0;     // the same as column for NeighbourRows
    int rowOffset = 0; // rows apart of the covering cells; 0 for Windows
};

// Every pair of windows (or window and itself) whose cells cover each other,
// each pair once, for the first `columns` boxes of a table of `rows` rows;
// each face is looked at on its own.
std::vector<WindowCover> FindCoveredWindows(const std::vector<Box> &boxes, int columns, int rows);

// Per column, whether any of its cells is covered.
std::vector<bool> CoveredColumns(const std::vector<WindowCover> &covers, int columns);
