#pragma once

#include "core/document/Box.h"

#include <QString>
#include <vector>

class VolvelleDocument;

// The documents the benchmarks measure: sizes real wheels have.
namespace Yardsticks {

// A short radial window of small text, from the centre's side at `radius`
// along `angle`: the shape of the calendar's windows.
Box radialBox(double angle, double radius);

// A calendar wheel: 365 rows of six columns, small text in short radial boxes.
void makeCalendar(VolvelleDocument &document);

// The calendar wheel made double-sided: 365 rows, three columns a face. The
// back's windows lie where the front's do, as the back sees them, so the two
// faces cost the same to draw.
void makeDoubleSidedCalendar(VolvelleDocument &document);

// The largest delimited text an import reads: 100 comma-separated lines of
// 20 fields, no heading line.
QString largestImportText();

// A new document with largestImportText() imported into it, the way the
// import command builds it (the new boxes step up and to the right).
void makeImported(VolvelleDocument &document);

using MakeDocument = void (*)(VolvelleDocument &);

// A document to measure, with its key in benchmark names and its label in the table.
struct Yardstick
{
    const char *key;
    const char *label;
    MakeDocument make;
};

// The calendar wheel and the largest import, in the table's order.
inline const std::vector<Yardstick> &wheels()
{
    static const std::vector<Yardstick> list{{"calendar", "calendar 365x6", makeCalendar},
                                             {"import", "import 100x20", makeImported}};
    return list;
}

} // namespace Yardsticks
