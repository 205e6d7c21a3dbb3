#pragma once

#include "core/geometry/PolyLineList.h"

#include <QColor>

class VolvelleDocument;

// Turns every box into a closed quadrilateral (highlighted for curbox) and,
// when asked, a locked light-grey copy of it for every further row turned to
// that row's place. Records each box's polyline index in its Box entry.
PolyLineList CreatePolylineList(VolvelleDocument &document, int curbox, bool includeCopies,
                                const QColor &highlight);

// The same list, built into `list` in place of what it held. Polylines that
// only `list` holds are rewritten rather than reallocated, which spares a
// repaint thousands of allocations; polylines shared with anyone else are
// left as they are and replaced by new ones.
void CreatePolylineList(VolvelleDocument &document, int curbox, bool includeCopies, const QColor &highlight,
                        PolyLineList &list);
