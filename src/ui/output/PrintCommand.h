#pragma once

#include "core/document/Disc.h"

#include <QImage>
#include <functional>

class LayerRenderer;
class QPaintDevice;
class QPrinter;

// Prints one disc's layer on one page, as a square as wide as the printable area,
// rendered at the quality's pixels per point (index 0..3: 72 to 288 dpi).
// Text keeps its point size on paper. The printer is used as it is set up;
// its settings are not stored anywhere. False when nothing could be printed
// (the printer refused to start, or there is no printable width).
bool PrintLayer(QPrinter &printer, LayerRenderer &renderer, Disc disc, int qualityIndex, int curbox);

// The same with the picture made by `render`(disc, size, textScale),
// for instance on a worker thread.
using LayerRenderFunction = std::function<QImage(Disc disc, int size, float textScale)>;
bool PrintLayer(QPrinter &printer, const LayerRenderFunction &render, Disc disc, int qualityIndex);

// Paints the picture scaled into the square of widthPoints points (1/72 inch)
// whose corner is the device's origin, on a painter of its own; for a printer
// that ends the page and the job. False when the device cannot be painted on.
bool DrawPrintedLayer(QPaintDevice &device, const QImage &picture, double widthPoints);
