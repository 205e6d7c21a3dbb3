#pragma once

#include <QByteArray>
#include <QString>

class VolvelleDocument;

// The table as a spreadsheet's CSV: UTF-8 with a byte-order mark (so that
// spreadsheets do not take it for a legacy code page), the headings as the
// first line, one line per row ended by CR LF, fields separated by commas and
// quoted where needed. A line of one empty field is written as "" so that it
// is not read as a blank line.
QByteArray TableAsCsv(const VolvelleDocument &document);

// Writes TableAsCsv through the checked door; false, with any old file left
// as it was, when the file cannot be written whole.
bool ExportTableData(const VolvelleDocument &document, const QString &path);
