#pragma once

#include <QString>

class VolvelleDocument;

// The documents the benchmarks measure: sizes real wheels have.
namespace Yardsticks {

// A calendar wheel: 365 rows of six columns, small text in short radial boxes.
void makeCalendar(VolvelleDocument &document);

// The largest delimited text an import reads: 100 comma-separated lines of
// 20 fields, no heading line.
QString largestImportText();

// A new document with largestImportText() imported into it, the way the
// import command builds it (the new boxes step up and to the right).
void makeImported(VolvelleDocument &document);

} // namespace Yardsticks
