#pragma once

#include <algorithm>
#include <cmath>

namespace lum::syn
{
// A delay time in samples that eases towards where it is sent like a tape head: a new time is never
// a jump, and the read moves at most half a sample per sample, so the pitch bends by at most half.
struct DelayGlide
{
    static constexpr double maxRate = 0.5;

    // In double: a float near a long delay would stop short of its target, the last steps rounding away.
    double samples = 0.0, coefficient = 1.0;

    void prepare (double sampleRate, double seconds) noexcept
    {
        coefficient = 1.0 - std::exp (-1.0 / (seconds * sampleRate));
    }

    float next (double target) noexcept
    {
        samples += std::clamp ((target - samples) * coefficient, -maxRate, maxRate);
        return (float) samples;
    }
};
} // namespace lum::syn
