#pragma once

#include <functional>

// Qt's raster engine splits every turned picture it draws into pieces for
// its global thread pool and waits for them, unless the painting thread is
// itself one of the pool's. For cells of a few thousand pixels the waking and
// waiting cost more than the drawing: twice the CPU time, and far more wall
// time on a busy machine. So a page of cells is painted on pool threads while
// the caller waits: each takes the next band of the page until none is left,
// so a band crowded with cells does not hold the others up. Qt then draws
// each cell in one piece, which matches its split drawing but for a few
// levels in a rare pixel. When no pool thread is free, or the caller already
// is one, the bands are painted right here. A drawing that can be cancelled
// runs while the windows wait for a Cancel press, so it leaves one pool thread
// to the windows' own painting, which Qt splits the same way.
void PaintInBands(int bands, bool leaveOneThread, const std::function<void(int band)> &paintBand);

// How many bands a page `size` pixels high is painted in.
int BandsFor(int size);
