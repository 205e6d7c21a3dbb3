#pragma once

#include "core/table/CellBlock.h"

#include <QString>

// Cells as text on the clipboard, the way spreadsheets exchange them: rows on
// lines (LF, CR LF or CR) and cells split by tabs or commas. A cell that
// starts with a double quote runs to the closing quote and may hold
// separators, line breaks and doubled quotes. A quote that is never closed is
// plain text. The result is rectangular; short rows are filled with empty
// cells, and one line end after the last row does not add an empty row.
namespace ClipboardText {

// Text pasted from anywhere: tab-separated when it holds a tab; else
// comma-separated when every line splits into the same number of cells, at
// least two; else one cell per line.
CellBlock parse(const QString &text);

// Comma-separated text, as a program offers under text/csv.
CellBlock parseCsv(const QString &text);

// Tab-separated text with rows on LF-ended lines, no line end after the last
// (unless the last row is one empty cell, which would vanish without it).
// Cells holding a tab, a line break, or starting with a quote are quoted.
QString toTabSeparated(const CellBlock &block);

// RFC 4180 CSV: CR LF after every row, cells holding a comma, a quote or a
// line break quoted.
QString toCsv(const CellBlock &block);

} // namespace ClipboardText
