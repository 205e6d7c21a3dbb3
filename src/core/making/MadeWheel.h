#pragma once

#include "core/making/MakingSettings.h"
#include "core/making/SheetLayout.h"

#include <QByteArray>
#include <QImage>
#include <atomic>
#include <functional>

class QPagedPaintDevice;
class VolvelleDocument;
class PageTarget;

// The wheel ready to make: a disc or the sheet of both at the settings'
// diameter, drawn through the layer renderer's made layers with the cut lines
// (pure red hairlines, closed, never filled) on top. Text keeps its point size
// on paper.
// The size of the picture MadeWheel::png makes: a disc is square, a sheet's
// height follows its page.
QSize MadePngSize(const MakingSettings &settings, MadeLayer layer, int pixels);

class MadeWheel
{
public:
    MadeWheel(VolvelleDocument &document, const MakingSettings &settings);

    // An SVG whose lengths are millimetres, with two Inkscape layers: "Print"
    // (everything printed) and "Cut" (the cut lines). A disc's SVG is the
    // disc's size; a sheet's pages are stacked down one SVG.
    QByteArray svg(MadeLayer layer);
    // A PDF on the settings' page (a sheet may take two pages); empty when it
    // cannot be made.
    QByteArray pdf(MadeLayer layer);
    // Every page on a paged device (a PDF writer, a printer) as vectors, on
    // the paper the device is set to, each page turned as its layout needs.
    // False when the device cannot be painted on.
    bool paintPages(QPagedPaintDevice &device, MadeLayer layer);
    // A lossless picture. A disc is `pixels` square with the text scale of
    // Export Volvelle at that size; a sheet is its first page `pixels` wide.
    QImage png(MadeLayer layer, int pixels);
    QSize pngSize(MadeLayer layer, int pixels) const { return MadePngSize(settings_, layer, pixels); }

    // Looked at between cells: once set, the drawing stops, svg, pdf and png
    // give nothing and paintPages gives false. `abandon` is then called while
    // the device is still being painted on, so a printer can drop its job.
    void setCancelFlag(const std::atomic_bool *flag, std::function<void()> abandon = {});
    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    // The width of a cut line.
    static constexpr double hairlineMm = 0.025;

private:
    void paintPage(PageTarget &target, const MadePage &page);
    void paintSheetMarks(PageTarget &target, const MadePage &page);
    QTransform layerToPage(const PlacedDisc &disc) const;

    VolvelleDocument &document_;
    MakingSettings settings_;
    double diameterMm_;
    const std::atomic_bool *cancel_ = nullptr;
    std::function<void()> abandon_;
};
