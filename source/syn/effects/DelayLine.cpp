#include "DelayLine.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
void DelayLine::prepare (int maxDelaySamples)
{
    int size = 4;
    while (size < maxDelaySamples + 4)
        size *= 2;
    buffer.assign ((std::size_t) size, 0.0f);
    mask = size - 1;
    writePosition = 0;
}

void DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
}

float DelayLine::readCubic (float delay) const noexcept
{
    const auto whole = (int) delay;
    const auto t = delay - (float) whole;
    // Newest to oldest: the points either side of the wanted one and one beyond each.
    const auto y0 = read (whole - 1), y1 = read (whole), y2 = read (whole + 1), y3 = read (whole + 2);
    const auto c1 = 0.5f * (y2 - y0);
    const auto c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const auto c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
    return ((c3 * t + c2) * t + c1) * t + y1;
}
} // namespace lum::syn
