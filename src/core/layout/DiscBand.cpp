#include "core/layout/DiscBand.h"

#include "core/making/CutOutlines.h"

#include <algorithm>

namespace {

// Paper round the pivot hole tears when a window is cut too close to it.
constexpr double kPivotMarginMm = 1.5;
// Room at the rim for the rim's cut, notches of a grip and the marks along
// it; a grip ring outside the front disc takes none of it.
constexpr double kRimAllowanceMm = 4.0;

} // namespace

RadiusBand AllowedRadii(const MakingSettings &settings)
{
    const double radiusMm = settings.diameter.millimetres() / 2.0;
    RadiusBand band;
    if (!(radiusMm > 0))
        return RadiusBand{1.0, 0.0};
    band.inner = (kPivotHoleMm / 2.0 + kPivotMarginMm) / radiusMm;
    band.outer = std::max(0.0, 1.0 - kRimAllowanceMm / radiusMm);
    return band;
}
