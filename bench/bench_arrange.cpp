#include "Registration.h"
#include "ResultTable.h"
#include "Timing.h"
#include "Yardsticks.h"

#include "core/document/VolvelleDocument.h"
#include "core/layout/WindowArranger.h"
#include "core/layout/WindowOverlaps.h"
#include "core/document/PageSetup.h"

namespace {

// Arrange Windows as the menu runs it, at the document's own diameter (both
// yardsticks are too crowded for 180 mm, so this includes working out the
// diameter and text size that would fit).
void arrange(benchmark::State &state, Yardsticks::MakeDocument make)
{
    VolvelleDocument document;
    make(document);
    const MakingSettings settings = document.pageSetup().making();
    Timing::measure(state, [&] {
        benchmark::DoNotOptimize(ArrangeWindows(document, SpokeLayout::OneSpoke, settings).fits);
    });
}

// The overlap check the assembled view and --check run.
void overlapCheck(benchmark::State &state, Yardsticks::MakeDocument make)
{
    VolvelleDocument document;
    make(document);
    Timing::measure(state, [&] {
        benchmark::DoNotOptimize(FindCoveredWindows(document.boxes(), document.columns(), document.rows()).size());
    });
}

} // namespace

void registerArrangeBenchmarks(ResultTable &table)
{
    for (const Yardsticks::Yardstick &wheel : Yardsticks::wheels()) {
        const std::string name = std::string(wheel.key) + "/arrange_windows";
        Timing::configure(benchmark::RegisterBenchmark(name.c_str(), arrange, wheel.make));
        table.addRow({wheel.label, "Arrange Windows (one spoke)", name});
    }
    const char *const doubleSided = "calendar_double_sided/arrange_windows";
    Timing::configure(benchmark::RegisterBenchmark(doubleSided, arrange, Yardsticks::makeDoubleSidedCalendar));
    table.addRow({"2-sided 365x3", "Arrange Windows (one spoke), double-sided", doubleSided});
    const char *const check = "calendar/overlap_check";
    Timing::configure(benchmark::RegisterBenchmark(check, overlapCheck, Yardsticks::makeCalendar));
    table.addRow({"calendar 365x6", "overlap check of every window", check});
    const char *const checkFaces = "calendar_double_sided/overlap_check";
    Timing::configure(benchmark::RegisterBenchmark(checkFaces, overlapCheck, Yardsticks::makeDoubleSidedCalendar));
    table.addRow({"2-sided 365x3", "overlap check, double-sided", checkFaces});
}
