/*
 * Finds cells whose text will not fit its window on the made wheel, by measuring each text with a
 * CellTextPainter sized to the window in points. ColumnFit holds one column's measuring cell and
 * remembers reasons for long repeated texts. FitCheckInParts walks columns and then rows, keeping
 * its place in column_, row_ and fit_, so that run can stop at a time limit and pick up again
 * where it stopped. CheckFit runs that walk to the end at once, and CheckCellFit measures a single
 * cell. FitReport keys the results by (column, row) for look-up.
 */
#include "core/render/FitCheck.h"

#include "core/document/VolvelleDocument.h"
#include "core/render/CellPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <optional>

namespace {

// Cells beyond this edge (in points) are runaway boxes no wheel is made with.
constexpr double largestCellPoints = 32767.0;

QString describe(const CellTextPainter::TextFit &fit)
{
    // Cut-off lines are reported before a broken word, and a too-wide line only when neither
    // applies; describe is only called when fits() is false, so one of the three holds.
    if (fit.linesInside < fit.lines)
        return fit.lines == 1 ? QStringLiteral("its line is taller than the window")
                              : QStringLiteral("only %1 of its %2 lines fit").arg(fit.linesInside).arg(fit.lines);
    if (!fit.brokenWord.isEmpty())
        return QStringLiteral("the word \u201C%1\u201D has to be broken across lines").arg(fit.brokenWord);
    return QStringLiteral("its text is wider than the window");
}

} // namespace

namespace {

// Measures the texts of one column's window at the made size.
class ColumnFit
{
public:
    ColumnFit(const Box &box, double radius)
    {
        // An invalid size gives every text of the column this same reason, without any measuring.
        if (!IsValidTextSize(box.boxtextsize)) {
            sizeProblem_ = QStringLiteral("its text size of %1 points is outside %2 to %3 points")
                               .arg(double(box.boxtextsize))
                               .arg(double(SmallestTextPoints))
                               .arg(double(LargestTextPoints));
            return;
        }
        // The box extents scale with the radius into points; for example, a radius of 200 points
        // and a boxdx of 0.3 give a 60-point-wide cell.
        const double width = radius * double(box.boxdx);
        const double height = radius * double(box.boxdy);
        const bool drawable = width >= 1.0 && height >= 1.0 && width <= largestCellPoints
                              && height <= largestCellPoints;
        // Measured on a point-sized cell: the made text keeps its point size
        // and a 3-point margin.
        if (drawable) {
            // Truncated to whole points before the cell is sized.
            cell_.emplace(int(width), int(height));
            // A textScale of 1 keeps the column's point size as pixels, since the painter measures
            // at 72 per inch.
            cell_->setFont(CellFont(box.boxtextfont, box.boxtextsize, 1.0f));
        }
    }

    // Empty when the text fits.
    QString reason(const QString &text)
    {
        if (!sizeProblem_.isEmpty())
            return sizeProblem_;
        if (!cell_)
            return QStringLiteral("the window is too small for any text");
        // Long texts take a while to lay out; one repeated down a column is
        // measured once.
        const bool remembered = text.size() >= longText;
        // Only texts of 256 characters or more are cached; an empty reason is stored too, so a
        // long text that fits is also measured just once.
        if (remembered) {
            const auto known = longTextReasons_.constFind(text);
            if (known != longTextReasons_.constEnd())
                return *known;
        }
        const CellTextPainter::TextFit fit = cell_->measure(text);
        const QString reason = fit.fits() ? QString() : describe(fit);
        if (remembered)
            longTextReasons_.insert(text, reason);
        return reason;
    }

private:
    static constexpr qsizetype longText = 256;

    std::optional<CellTextPainter> cell_;
    QString sizeProblem_;
    QHash<QString, QString> longTextReasons_;
};

} // namespace

struct FitCheckInParts::Column
{
    ColumnFit fit;
};

// Whether fonts are usable is checked once here; without them run finds nothing and reports the
// check as done.
FitCheckInParts::FitCheckInParts(const VolvelleDocument &document, const Length &diameter)
    : document_(document)
    , radius_(diameter.points() / 2.0)
    , canMeasure_(CanUseFonts())
{
}

FitCheckInParts::~FitCheckInParts() = default;

bool FitCheckInParts::run(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Columns past the end of the box list are never checked, since each one needs its Box.
    const int columns = std::min(document_.columns(), int(document_.boxes().size()));
    int sinceClock = 0;
    while (canMeasure_ && column_ < columns) {
        const Box &box = document_.box(column_);
        // Picture columns and finished columns move on, dropping fit_ so that the next column is
        // measured with its own box.
        if (box.boxpictureflag || row_ >= document_.rows()) {
            ++column_;
            row_ = 0;
            fit_.reset();
            continue;
        }
        // Built on the column's first row, so its setup is done once per column.
        if (!fit_)
            fit_ = std::make_unique<Column>(Column{ColumnFit(box, radius_)});
        const QString text = document_.cell(row_, column_);
        if (!text.isEmpty()) {
            const QString reason = fit_->fit.reason(text);
            if (!reason.isEmpty())
                misfits_.push_back({row_, column_, reason});
        }
        ++row_;
        // The clock is read now and then: most cells take microseconds.
        if (milliseconds >= 0 && ++sinceClock >= 64) {
            sinceClock = 0;
            // Returning false leaves column_, row_ and fit_ as they are, so the next run resumes
            // at the following row.
            if (clock.elapsed() >= milliseconds)
                return false;
        }
    }
    return true;
}

std::vector<MisfitCell> CheckFit(const VolvelleDocument &document, const Length &diameter)
{
    FitCheckInParts check(document, diameter);
    // A negative limit never reads the clock, so this runs to the end.
    check.run(-1);
    return check.misfits();
}

QString CheckCellFit(const VolvelleDocument &document, const Length &diameter, int row, int column)
{
    // Out-of-range cells give an empty reason, the same answer as a cell that fits.
    if (!CanUseFonts() || row < 0 || row >= document.rows() || column < 0
        || column >= std::min(document.columns(), int(document.boxes().size())))
        return QString();
    const Box &box = document.box(column);
    const QString text = document.cell(row, column);
    if (box.boxpictureflag || text.isEmpty())
        return QString();
    // A fresh ColumnFit, with no cache, gives the same reason the full check would.
    return ColumnFit(box, diameter.points() / 2.0).reason(text);
}

FitReport::FitReport(const std::vector<MisfitCell> &cells)
{
    // Column is the x and row the y; a repeated cell keeps the later reason.
    for (const MisfitCell &cell : cells)
        reasons_.insert(QPoint(cell.column, cell.row), cell.reason);
}

void FitReport::setReason(int row, int column, const QString &reason)
{
    if (reason.isEmpty())
        reasons_.remove(QPoint(column, row));
    else
        reasons_.insert(QPoint(column, row), reason);
}

bool FitReport::columnHasMisfit(int column) const
{
    // Scans every stored reason, so the cost grows with the misfit count, not with the column's
    // rows.
    for (auto it = reasons_.constBegin(); it != reasons_.constEnd(); ++it)
        if (it.key().x() == column)
            return true;
    return false;
}

bool SameFitMeasure(const Box &a, const Box &b)
{
    // Compares exactly the fields ColumnFit and run read.
    return a.boxdx == b.boxdx && a.boxdy == b.boxdy && a.boxtextfont == b.boxtextfont
           && a.boxtextsize == b.boxtextsize && a.boxpictureflag == b.boxpictureflag;
}
