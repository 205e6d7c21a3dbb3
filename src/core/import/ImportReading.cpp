/*
 * Reads import text into a DataSet and then words the outcome for the user. ReadImport picks the
 * quoting splitter or the literal one. FitToDocumentLimits then shortens any heading or cell whose
 * UTF-8 form is too long, recording each cut in the same LeftOut the splitter filled.
 * DescribeResult and DescribeLeftOut turn the final DataSet and LeftOut into English sentences, so
 * they are called after ReadImport. Numbers use the English locale, so the wording does not depend
 * on the system's locale.
 */
#include "core/import/ImportReading.h"

#include "core/import/SpreadsheetText.h"

#include <QLocale>

namespace {

QString number(qsizetype value)
{
    // English grouping makes 1234 read "1,234".
    return QLocale(QLocale::English).toString(qlonglong(value));
}

QString counted(qsizetype value, const char *one, const char *many)
{
    // Only exactly one takes the singular: 0 gives "0 lines" and 1 gives "1 line".
    return number(value) + u' ' + QLatin1String(value == 1 ? one : many);
}

// Whether text may be longer than maxBytes in UTF-8: a UTF-16 unit takes at most three bytes.
bool mayExceed(const QString &text, int maxBytes)
{
    // With maxBytes 100, a 33-unit text is skipped unmeasured and a 34-unit text goes on to
    // CutToUtf8Bytes.
    return text.size() > maxBytes / 3;
}

} // namespace

void ReadImport(const QString &text, const ImportChoices &choices, DataSet &out, LeftOut &leftOut)
{
    // The literal splitter only knows CR line ends, so its text is normalised first; the quoting
    // splitter receives the text as it is.
    if (choices.spreadsheetQuoting)
        SplitSpreadsheet(text, choices.separator, choices.hasHeaders, out, &leftOut);
    else
        SplitDelimited(NormaliseLineEnds(text), choices.separator, choices.hasHeaders, out, &leftOut);
    // Runs after either splitter, so the byte limits apply the same way to both.
    FitToDocumentLimits(out, leftOut);
}

QString CutToUtf8Bytes(const QString &text, int maxBytes)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Bytes per UTF-16 unit in UTF-8: one below 0x80, two below 0x800, otherwise three; a lone
        // surrogate is counted as three.
        qsizetype length = unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        qsizetype units = 1;
        // A valid surrogate pair is one four-byte code point and is measured as a whole, so the
        // cut never splits it: U+1F600 counts as 4 bytes, not 6.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            length = 4;
            units = 2;
        }
        // The cut falls before the first character that would overflow: with maxBytes 5, "abcdé"
        // (4 + 2 bytes) becomes "abcd".
        if (bytes + length > maxBytes)
            return text.left(i);
        bytes += length;
        i += units - 1;
    }
    return text;
}

void FitToDocumentLimits(DataSet &data, LeftOut &leftOut)
{
    // Also keeps the division and remainder by ncolumns below from dividing by zero.
    if (data.nrows <= 0 || data.ncolumns <= 0)
        return;
    for (qsizetype i = 0; i < data.data.size(); ++i) {
        // Cell (r, k) sits at r * ncolumns + k, so with 3 columns, index 7 is row 2, column 1.
        const qsizetype row = i / data.ncolumns;
        const qsizetype column = i % data.ncolumns;
        const bool heading = data.hasHeaders && row == 0;
        const int maxBytes = heading ? MaxHeadingBytes : MaxCellBytes;
        const QString &text = data.data.at(i);
        if (!mayExceed(text, maxBytes))
            continue;
        QString cut = CutToUtf8Bytes(text, maxBytes);
        // The same length means the whole text fit, so nothing is replaced or recorded.
        if (cut.size() == text.size())
            continue;
        data.data[i] = std::move(cut);
        // Columns are reported from 1. A data.data row of 2 is reported as row 2 when row 0 holds
        // the headings, and as row 3 without them.
        if (heading)
            leftOut.headingsCut.add(0, 1, column + 1);
        else
            leftOut.cellsCut.add(data.hasHeaders ? row : row + 1, 1, column + 1);
    }
}

QString DescribeResult(const DataSet &data)
{
    if (data.nrows <= 0 || data.ncolumns <= 0)
        return QStringLiteral("Nothing to import.");
    const QString columns = counted(data.ncolumns, "column", "columns");
    if (!data.hasHeaders)
        return QStringLiteral("Imports %1 of %2.").arg(counted(data.nrows, "row", "rows"), columns);
    // The heading line is not a data row, so nrows 5 reads as "a heading line and 4 rows".
    return QStringLiteral("Imports a heading line and %1 of %2.").arg(counted(data.nrows - 1, "row", "rows"), columns);
}

QStringList DescribeLeftOut(const LeftOut &leftOut)
{
    QStringList said;
    // Each test adds one sentence only when its count is nonzero, in this fixed order; an empty
    // list means none of these counts is set.
    if (leftOut.bytesNotRead > 0)
        said << QStringLiteral("The file is too large to read whole: its last %1 are left out.")
                    .arg(QLocale(QLocale::English).formattedDataSize(leftOut.bytesNotRead, 1,
                                                                     QLocale::DataSizeTraditionalFormat));
    if (leftOut.unclosedQuoteLine > 0)
        said << QStringLiteral("The quote that opens a field on line %1 is never closed: the rest of the text is "
                               "in that field.")
                    .arg(number(leftOut.unclosedQuoteLine));
    if (const LeftOutCount &c = leftOut.linesPastReadLimit; c.count > 0)
        said << QStringLiteral("Only the first %1 lines are read; left out after them: %2.")
                    .arg(number(DelimitedText::MaxLines), counted(c.count, "line", "lines"));
    if (const LeftOutCount &c = leftOut.linesAfterEmptyLine; c.count > 0)
        said << QStringLiteral("The data ends at its first empty line; left out after it: %1, from line %2 on.")
                    .arg(counted(c.count, "line", "lines"), number(c.first));
    // Limits in these sentences are read from the same constants the splitters and checks use.
    if (const LeftOutCount &c = leftOut.linesPastLastRow; c.count > 0)
        said << QStringLiteral("Left out, as a document holds at most %3 rows: %1, from line %2 on.")
                    .arg(counted(c.count, "line", "lines"), number(c.first), number(SpreadsheetText::MaxRows));
    if (const LeftOutCount &c = leftOut.linesPastCellLimit; c.count > 0)
        said << QStringLiteral("Left out, as one import fills at most %3 cells: %1, from line %2 on.")
                    .arg(counted(c.count, "line", "lines"), number(c.first), number(SpreadsheetText::MaxCells));
    if (const LeftOutCount &c = leftOut.fieldsPastReadLimit; c.count > 0)
        said << QStringLiteral("Only the first %1 fields of a line are read: fields after them are left out on "
                               "%2, the first being line %3.")
                    .arg(number(DelimitedText::MaxFields), counted(c.count, "line", "lines"), number(c.first));
    if (const LeftOutCount &c = leftOut.fieldsPastLastColumn; c.count > 0)
        said << QStringLiteral("A document holds at most %1 columns: fields after them are left out on %2, the "
                               "first being line %3.")
                    .arg(number(SpreadsheetText::MaxColumns), counted(c.count, "line", "lines"), number(c.first));
    if (const LeftOutCount &c = leftOut.fieldsAfterEmptyField; c.count > 0)
        said << QStringLiteral("A line ends at its first empty field: fields after it are left out on %1, the "
                               "first being line %2.")
                    .arg(counted(c.count, "line", "lines"), number(c.first));
    if (const LeftOutCount &c = leftOut.fieldsPastFirstLine; c.count > 0)
        said << QStringLiteral("Fields past the first line's count are left out on %1, the first being line %2.")
                    .arg(counted(c.count, "line", "lines"), number(c.first));
    // Headings all lie on one line, so only the first cut column is named.
    if (const LeftOutCount &c = leftOut.headingsCut; c.count > 0)
        said << QStringLiteral("Cut short to the %2 bytes a heading holds: %1, the first in column %3.")
                    .arg(counted(c.count, "heading", "headings"), number(MaxHeadingBytes), number(c.firstColumn));
    if (const LeftOutCount &c = leftOut.cellsCut; c.count > 0)
        said << QStringLiteral("Cut short to the %2 bytes a cell holds: %1, the first in row %3, column %4.")
                    .arg(counted(c.count, "cell", "cells"), number(MaxCellBytes), number(c.first),
                         number(c.firstColumn));
    return said;
}
