#pragma once

#include "geometry/PolyLineList.h"

#include <QColor>

class VolvelleDocument;

// Turns every box into a closed quadrilateral (highlighted for curbox) and,
// when asked, a locked light-grey copy of it for every further row turned to
// that row's place. Records each box's polyline index in its Box entry.
PolyLineList CreatePolylineList(VolvelleDocument &document, int curbox, bool includeCopies,
                                const QColor &highlight);
