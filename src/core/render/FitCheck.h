#pragma once

#include "core/document/Box.h"
#include "core/making/MakingSettings.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <vector>

class VolvelleDocument;

// One cell whose text does not fit its window on the made wheel.
struct MisfitCell
{
    int row = 0;
    int column = 0;
    QString reason; // what does not fit, as a sentence part: "3 of 5 lines show"
};

// Checks every text cell at the size the made wheel gives it: the window's
// extent at the given disc diameter, the text at its own point size. The text
// is laid out the way the renderer draws it (CellPicture), so what is
// reported is what the print cuts off. A text fits when all of it lies inside
// its window and no word is broken across lines. Picture cells always fit.
// Needs a GUI application for its fonts (the offscreen platform will do).
std::vector<MisfitCell> CheckFit(const VolvelleDocument &document, const Length &diameter);

// The same check for one cell, so that an edit need not measure them all:
// what does not fit, or an empty text when the cell fits.
QString CheckCellFit(const VolvelleDocument &document, const Length &diameter, int row, int column);

// Whether the check measures the two boxes' cells alike: it reads their
// extent, font, size and picture mode, never where they sit or how they turn.
bool SameFitMeasure(const Box &a, const Box &b);

// The same result kept for look-up by cell.
class FitReport
{
public:
    FitReport() = default;
    explicit FitReport(const std::vector<MisfitCell> &cells);

    int count() const { return int(reasons_.size()); }
    // Empty when the cell fits.
    QString reason(int row, int column) const { return reasons_.value(QPoint(column, row)); }
    // An empty reason marks the cell as fitting.
    void setReason(int row, int column, const QString &reason);
    // Keyed by QPoint(column, row).
    const QHash<QPoint, QString> &reasons() const { return reasons_; }
    // Whether any cell of the column does not fit.
    bool columnHasMisfit(int column) const;

private:
    QHash<QPoint, QString> reasons_;
};
