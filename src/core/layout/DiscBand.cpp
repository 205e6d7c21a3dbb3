#include "core/layout/DiscBand.h"

#include "core/document/PageSetup.h"

#include <algorithm>

namespace {

// Paper round the pivot hole tears when a window is cut too close to it.
constexpr double kPivotMarginMm = 1.5;
// Paper left at the rim's cut, whatever the grip and its marks take.
constexpr double kRimCutMarginMm = 1.0;

} // namespace

RadiusBand AllowedRadii(const MakingSettings &settings)
{
    const double radiusMm = settings.diameter.millimetres() / 2.0;
    RadiusBand band;
    if (!(radiusMm > 0))
        return RadiusBand{1.0, 0.0};
    // The grip's notches, the row pointer and the centre cross claim their own room.
    const WindowBand marks = settings.windowBand();
    band.inner = std::max((kPivotHoleMm / 2.0 + kPivotMarginMm) / radiusMm, marks.innerRadius);
    band.outer = std::max(0.0, std::min(1.0 - kRimCutMarginMm / radiusMm, marks.outerRadius));
    return band;
}
