#pragma once

#include "core/document/PageSetup.h"
#include "core/making/SheetLayout.h"
#include "core/making/WheelGrip.h"

#include <QByteArray>
#include <QImage>
#include <atomic>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class VolvelleDocument;
class PageTarget;

// The made formats. The page and the cut-line style follow from it.
enum class MadeFormat { Svg, Pdf, Png };

// What an output takes, from the settings alone (no drawing): whether every
// disc lies inside its page's printable area (a disc's own SVG or PNG has no
// page and always fits), the largest front-disc diameter in millimetres that
// would, the one-line refusal naming it, and how many pages (files, for a
// PNG) the output has.
// A sheet's pages follow its plan (SheetPlanFor).
bool MadeOutputFits(const MakingSettings &settings, MadeLayer layer, MadeFormat format,
                    SheetPlan plan = SheetPlan::FrontFace);
double LargestFittingDiameterMm(const MakingSettings &settings, MadeLayer layer, SheetPlan plan = SheetPlan::FrontFace);
QString DoesNotFitMessage(const MakingSettings &settings, MadeLayer layer, SheetPlan plan = SheetPlan::FrontFace);
int MadePageCount(const MakingSettings &settings, MadeLayer layer, MadeFormat format,
                  SheetPlan plan = SheetPlan::FrontFace);

// How a document's sheet is laid out: as always for a wheel with windows on
// its front face only; for a double-sided one, for two-sided printing unless
// `oneSided`.
SheetPlan SheetPlanFor(const VolvelleDocument &document, bool oneSided);

// The sheet's legend line about two-sided printing (empty for other plans).
QString TwoSidedNote(const std::vector<MadePage> &pages);
// The one-sided sheet's legend line beside the text disc's back: how to glue
// it behind the text disc, by the row 1 marks when `marksShown`.
QString GlueNote(bool marksShown);

// The wheel ready to make: a disc or the sheet of both at the settings'
// diameter, drawn through the layer renderer's made layers with the grip's
// pointer and row marks, and the cut lines (closed, never filled) on top.
// Text keeps its point size on paper.
// The size of the largest picture MadeWheel::pngPages makes: a disc is
// square, a sheet page's height follows its page.
QSize MadePngSize(const MakingSettings &settings, MadeLayer layer, int pixels, SheetPlan plan = SheetPlan::FrontFace);

class MadeWheel
{
public:
    // A double-sided document's sheet is for two-sided printing unless `oneSided`.
    MadeWheel(VolvelleDocument &document, const MakingSettings &settings, bool oneSided = false);

    SheetPlan plan() const { return plan_; }
    bool fits(MadeLayer layer, MadeFormat format) const { return MadeOutputFits(settings_, layer, format, plan_); }
    QString doesNotFitMessage(MadeLayer layer) const { return DoesNotFitMessage(settings_, layer, plan_); }

    // An SVG whose lengths are millimetres, with two Inkscape layers: "Print"
    // (everything printed) and "Cut" (the cut lines). A disc's SVG is the
    // disc's size; a sheet of several pages is one SVG whose root is its first
    // page, the others lying below it as Inkscape pages.
    QByteArray svg(MadeLayer layer);
    // A PDF on the settings' page (a sheet may take two pages); empty when it
    // cannot be made.
    QByteArray pdf(MadeLayer layer);
    // Every page on a paged device (a PDF writer, a printer) as vectors, on
    // the paper the device is set to, each page turned as its layout needs.
    // False when the device cannot be painted on.
    bool paintPages(QPagedPaintDevice &device, MadeLayer layer);
    // Lossless pictures carrying their resolution, so they print at true
    // size. A disc is `pixels` square; each page of a sheet is `pixels` wide.
    std::vector<QImage> pngPages(MadeLayer layer, int pixels);
    // The first of them.
    QImage png(MadeLayer layer, int pixels);
    QSize pngSize(MadeLayer layer, int pixels) const { return MadePngSize(settings_, layer, pixels, plan_); }

    // Looked at between cells: once set, the drawing stops, svg, pdf and png
    // give nothing and paintPages gives false. `abandon` is then called while
    // the device is still being painted on, so a printer can drop its job.
    void setCancelFlag(const std::atomic_bool *flag, std::function<void()> abandon = {});
    bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    const WheelGrip &grip() const { return grip_; }
    // The cut-line style a format gets when the settings leave it automatic:
    // laser for SVG, scissors for everything on paper.
    CutLines cutLinesFor(MadeFormat format) const;

    // The width of a laser's cut line, and of a line scissors follow.
    static constexpr double hairlineMm = 0.025;
    static constexpr double scissorsLineMm = 0.3;

private:
    DiscSizes discs() const;
    QSizeF pageMm() const;
    std::vector<MadePage> pages(MadeLayer layer, const QSizeF &pageMm, bool fitToDisc) const;
    void paintPage(PageTarget &target, const std::vector<MadePage> &pages, size_t index, double cutWidthMm);
    void paintSheetMarks(PageTarget &target, const std::vector<MadePage> &pages, size_t index);
    QTransform layerToPage(const PlacedDisc &placed) const;
    QImage discPicture(Disc disc, int pixels, CutLines style);

    VolvelleDocument &document_;
    MakingSettings settings_;
    SheetPlan plan_;
    double diameterMm_;
    WheelGrip grip_;
    const std::atomic_bool *cancel_ = nullptr;
    std::function<void()> abandon_;
};
