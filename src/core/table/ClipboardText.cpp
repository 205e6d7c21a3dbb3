#include "core/table/ClipboardText.h"

#include <algorithm>

namespace {

const QChar kQuote(u'"');

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// Splits text into rows of cells at `separator` and line ends, reading
// quoted cells as spreadsheets write them. Rows may differ in length.
CellBlock split(const QString &text, QChar separator)
{
    CellBlock rows;
    QStringList row;
    QString cell;
    bool cellStarted = false; // a cell begins at the next character when false
    bool lineHasContent = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (!cellStarted && c == kQuote) {
            // A quoted cell: up to the closing quote, "" standing for one quote.
            QString quoted;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                const QChar q = text.at(j);
                if (q == kQuote) {
                    if (j + 1 < n && text.at(j + 1) == kQuote) {
                        quoted += kQuote;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                quoted += q;
                ++j;
            }
            cellStarted = true;
            lineHasContent = true;
            if (closed) {
                // Whatever follows the closing quote, up to the separator, is kept as it is.
                cell = quoted;
                i = j;
            } else {
                // Never closed: the quote is text like any other.
                cell += c;
                ++i;
            }
            continue;
        }
        if (c == separator) {
            row.append(cell);
            cell.clear();
            cellStarted = false;
            lineHasContent = true;
            ++i;
            continue;
        }
        if (isLineEnd(c)) {
            row.append(cell);
            rows.push_back(row);
            row.clear();
            cell.clear();
            cellStarted = false;
            lineHasContent = false;
            i += (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
            continue;
        }
        cell += c;
        cellStarted = true;
        lineHasContent = true;
        ++i;
    }
    if (lineHasContent) {
        row.append(cell);
        rows.push_back(row);
    }
    return rows;
}

CellBlock rectangular(CellBlock rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    for (QStringList &row : rows)
        while (row.size() < width)
            row.append(QString());
    return rows;
}

bool sameWidthOfAtLeastTwo(const CellBlock &rows)
{
    if (rows.empty() || rows.front().size() < 2)
        return false;
    const qsizetype width = rows.front().size();
    return std::all_of(rows.begin(), rows.end(), [width](const QStringList &row) { return row.size() == width; });
}

QString joined(const CellBlock &block, QChar separator, const QString &lineEnd, bool lineEndAfterLast,
               bool (*needsQuotes)(const QString &))
{
    QString text;
    for (size_t r = 0; r < block.size(); ++r) {
        const QStringList &row = block[r];
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += separator;
            const QString &cell = row.at(c);
            if (needsQuotes(cell)) {
                text += kQuote;
                text += QString(cell).replace(kQuote, QStringLiteral("\"\""));
                text += kQuote;
            } else {
                text += cell;
            }
        }
        if (lineEndAfterLast || r + 1 < block.size())
            text += lineEnd;
    }
    return text;
}

bool tabCellNeedsQuotes(const QString &cell)
{
    return cell.startsWith(kQuote) || cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r');
}

bool csvCellNeedsQuotes(const QString &cell)
{
    return cell.contains(u',') || cell.contains(kQuote) || cell.contains(u'\n') || cell.contains(u'\r');
}

} // namespace

namespace ClipboardText {

CellBlock parse(const QString &text)
{
    if (text.contains(u'\t'))
        return rectangular(split(text, u'\t'));
    if (text.contains(u',')) {
        CellBlock commaSeparated = split(text, u',');
        if (sameWidthOfAtLeastTwo(commaSeparated))
            return commaSeparated;
    }
    // No separator of its own: each line is one cell (a tab never occurs here).
    return rectangular(split(text, u'\t'));
}

CellBlock parseCsv(const QString &text)
{
    return rectangular(split(text, u','));
}

QString toTabSeparated(const CellBlock &block)
{
    // A last row of one empty cell would vanish without its line end.
    const bool lastRowBlank = !block.empty() && block.back().size() == 1 && block.back().front().isEmpty();
    return joined(block, u'\t', QStringLiteral("\n"), lastRowBlank, tabCellNeedsQuotes);
}

QString toCsv(const CellBlock &block)
{
    return joined(block, u',', QStringLiteral("\r\n"), true, csvCellNeedsQuotes);
}

} // namespace ClipboardText
