#pragma once

#include "core/import/DataSet.h"
#include "core/import/DelimitedText.h"
#include "core/import/LeftOut.h"

#include <QString>

// Delimited text as spreadsheets write it: a field that starts with a double
// quote runs to the matching quote and may hold separators, line breaks and
// doubled quotes (one quote each); text after the closing quote up to the
// separator is kept as it stands. Lines end in CR, LF or CR LF; empty fields
// are empty cells; a leading byte-order mark is skipped.
namespace SpreadsheetText {

// The most a document holds.
inline constexpr int MaxRows = 32767;
inline constexpr int MaxColumns = 32767;
// The most cells one import builds, so that memory follows what a wheel
// can use rather than what a malformed file claims.
inline constexpr qsizetype MaxCells = qsizetype(MaxRows) * 128;

}

// Splits text into out (reset first). Each line is a row (the heading line
// does not count against the rows when hasHeaders is set); empty lines inside
// the text are rows of empty cells, those at its end are not. The widest line
// sets the column count and shorter lines get empty cells. Whatever the limits
// above leave out is added to leftOut when given.
void SplitSpreadsheet(const QString &text, Separator separator, bool hasHeaders, DataSet &out,
                      LeftOut *leftOut = nullptr);

// Looks at the text's first lines, reading quotes as spreadsheets do: of the
// comma, tab and semicolon, the one that splits every line into the same
// number of fields (more than one; the most fields wins, then the tab, the
// semicolon, the comma), else the one found most often (ties to the comma,
// then the tab); the blank only when none of them appears; else the comma.
Separator GuessSpreadsheetSeparator(const QString &text);

// The field as a spreadsheet reads it back: in double quotes, with quotes
// doubled, when it holds the separator, a quote, a line break or blanks at
// either end; as it stands otherwise.
QString SpreadsheetField(const QString &text, QChar separator = u',');
