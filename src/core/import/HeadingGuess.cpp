/*
 * Decides whether row 0 of a DataSet holds headings by comparing, column by column, its cell with
 * the filled cells below it in the first rows. formOf reduces a cell to a pattern of character
 * runs and isNumberLike separates numbers from words. The first column that passes either test
 * settles the answer.
 */
#include "core/import/HeadingGuess.h"

#include <QString>
#include <algorithm>

namespace {

// The heading line is included in this count, so each column costs at most this many cells to
// scan.
constexpr int rowsLookedAt = 1000;

bool hasLetter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

bool isNumberLike(const QString &text)
{
    // "12.5", "-3" and "2027-01-01" count as number-like; a cell holding only punctuation does
    // not.
    return !hasLetter(text) && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// "Jan 1" -> "Aa 9", "2027-01-01" -> "9-9-9": each run of one kind of
// character becomes one mark.
QString formOf(const QString &text)
{
    QString form;
    for (const QChar c : text) {
        const QChar mark = c.isUpper() ? QChar(u'A') : c.isLetter() ? QChar(u'a') : c.isDigit() ? QChar(u'9')
                           : c.isSpace()                           ? QChar(u' ')
                                                                   : c;
        if (form.isEmpty() || form.back() != mark)
            form.append(mark);
    }
    return form;
}

} // namespace

bool LooksLikeHeadingLine(const DataSet &data)
{
    const qsizetype rows = std::min(data.nrows, rowsLookedAt);
    const qsizetype columns = data.ncolumns;
    // The size check keeps every at() below in range when data holds fewer cells than the two
    // counts promise.
    if (rows < 2 || columns < 1 || data.data.size() < rows * columns)
        return false;
    for (qsizetype k = 0; k < columns; ++k) {
        const QString &first = data.data.at(k);
        // A first cell without a letter cannot be a heading, so this column gives no answer either
        // way.
        if (!hasLetter(first))
            continue;
        const QString firstForm = formOf(first);
        qsizetype filled = 0;
        bool allNumbers = true;
        bool oneForm = true;
        QString form;
        for (qsizetype r = 1; r < rows; ++r) {
            const QString &cell = data.data.at(r * columns + k);
            if (cell.isEmpty())
                continue;
            allNumbers = allNumbers && isNumberLike(cell);
            const QString cellForm = formOf(cell);
            if (filled++ == 0)
                form = cellForm;
            oneForm = oneForm && cellForm == form;
        }
        if (filled >= 1 && allNumbers)
            return true;
        // At least two filled cells are needed, since a single cell always shares its own form.
        if (filled >= 2 && oneForm && form != firstForm)
            return true;
    }
    return false;
}
