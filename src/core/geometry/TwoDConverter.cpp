#include "core/geometry/TwoDConverter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncates towards zero. Values an int cannot hold are clamped so that a
// stray coordinate never makes the conversion undefined.
int truncateToPixel(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const double clamped = std::clamp(static_cast<double>(value), lowest, highest);
    return static_cast<int>(clamped);
}

} // namespace

void TwoDConverter::SetupUniformTransform(int width, int height)
{
    scale_ = static_cast<float>(std::min(width, height) / 2.0);
    xbase_ = static_cast<float>(width / 2.0);
    ybase_ = static_cast<float>(height / 2.0);
}

void TwoDConverter::ConvertForOutput(float x, float y, int &px, int &py) const
{
    // Product and sum are each rounded to float before truncation.
    const float xoffset = x * scale_;
    const float yoffset = y * scale_;
    const float xsum = xbase_ + xoffset;
    const float ysum = ybase_ - yoffset;
    px = truncateToPixel(xsum);
    py = truncateToPixel(ysum);
}

void TwoDConverter::ConvertFromInput(int px, int py, float &x, float &y) const
{
    const double scale = scale_;
    x = static_cast<float>((px - static_cast<double>(xbase_)) / scale);
    y = static_cast<float>((static_cast<double>(ybase_) - py) / scale);
}
