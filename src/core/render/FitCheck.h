#pragma once

#include "core/document/Box.h"
#include "core/document/PageSetup.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <memory>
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

// The same check done a part at a time, so that a window stays responsive
// while a large table is checked. The document must not change between parts
// (start a new check when it does).
class FitCheckInParts
{
public:
    FitCheckInParts(const VolvelleDocument &document, const Length &diameter);
    ~FitCheckInParts();
    FitCheckInParts(const FitCheckInParts &) = delete;
    FitCheckInParts &operator=(const FitCheckInParts &) = delete;

    // Checks cells for about `milliseconds` (all of them when negative); true
    // once every cell is checked.
    bool run(int milliseconds);
    // What was found so far, in the order CheckFit gives.
    const std::vector<MisfitCell> &misfits() const { return misfits_; }

private:
    struct Column;

    const VolvelleDocument &document_;
    double radius_;
    bool canMeasure_;
    int column_ = 0;
    int row_ = 0;
    std::unique_ptr<Column> fit_;
    std::vector<MisfitCell> misfits_;
};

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
