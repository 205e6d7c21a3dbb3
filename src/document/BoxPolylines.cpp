/*
 * Builds the polylines that draw the boxes. There is one closed quadrilateral per box. When copies
 * are asked for and there is more than one row, each box also gets a locked copy per further row,
 * turned about the origin. Each box's index in the list is stored back into the document.
 */
#include "document/BoxPolylines.h"

#include "document/VolvelleDocument.h"

#include <algorithm>

namespace {

// Two pi to the ten digits the row spacing has always used; a more exact
// value would shift every copy by a hair.
constexpr double fullTurn = 6.283185307;

// Outline colour of every box, plain fill of a box that is not current, and the fill of the row
// copies.
const QColor boxStroke(0, 0, 0);
const QColor boxFill(128, 128, 128);
const QColor copyFill(192, 192, 192);

// The four corners run from (boxx, boxy) across boxdx and down boxdy. The shape is then turned by
// boxorientation about that first corner.
PolyLinePtr makeBoxPolyline(const Box &box, const QColor &fill)
{
    auto line = std::make_shared<PolyLine>();
    line->Init();
    line->hasstroke = true;
    line->stroke = boxStroke;
    line->hasfill = true;
    line->fill = fill;
    line->Append(box.boxx, box.boxy);
    line->Append(box.boxx + box.boxdx, box.boxy);
    line->Append(box.boxx + box.boxdx, box.boxy + box.boxdy);
    line->Append(box.boxx, box.boxy + box.boxdy);
    line->close();
    line->rotate(box.boxorientation, box.boxx, box.boxy);
    return line;
}

} // namespace

PolyLineList CreatePolylineList(VolvelleDocument &document, int curbox, bool includeCopies,
                                const QColor &highlight)
{
    PolyLineList list;
    list.Init();

    // The box array and the columns are kept in step; never read past either.
    const int columns = std::min(document.columns(), static_cast<int>(document.boxes().size()));
    const int rows = document.rows();
    // With a single row there is no further row to copy into.
    const bool withCopies = includeCopies && rows > 1;
    list.lines.reserve(static_cast<size_t>(columns) * static_cast<size_t>(withCopies ? rows : 1));

    // The rows share a full turn evenly. For example, with 4 rows the step is about 1.5708, and
    // the copy for row 2 is turned by about 3.1416.
    const auto step = withCopies ? static_cast<float>(fullTurn / rows) : 0.0f;
    for (int i = 0; i < columns; ++i) {
        const PolyLinePtr boxLine = makeBoxPolyline(document.box(i), i == curbox ? highlight : boxFill);
        // nlines is the index the box's line is about to take, so it is recorded before the
        // append.
        document.setBoxPolylineNumber(i, list.nlines);
        list.append(boxLine);
        if (!withCopies)
            continue;
        for (int j = 1; j < rows; ++j) {
            // The copies have no outline and are locked, so atXY passes over them and only the
            // boxes themselves can be picked.
            PolyLinePtr rowCopy = boxLine->copy();
            rowCopy->hasstroke = false;
            rowCopy->locked = true;
            rowCopy->fill = copyFill;
            rowCopy->rotate(static_cast<float>(j * static_cast<double>(step)), 0.0f, 0.0f);
            list.append(rowCopy);
        }
    }
    return list;
}
