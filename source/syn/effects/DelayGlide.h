#pragma once

#include <algorithm>
#include <cmath>

namespace lum::syn
{
// A delay time in samples that eases towards where it is sent like a tape head: a new time is never
// a jump, and the read moves at most half a sample per sample, so the pitch bends by at most half.
struct DelayGlide
{
    static constexpr float maxRate = 0.5f;

    float samples = 0.0f, coefficient = 1.0f;

    void prepare (double sampleRate, double seconds) noexcept
    {
        coefficient = (float) (1.0 - std::exp (-1.0 / (seconds * sampleRate)));
    }

    float next (float target) noexcept
    {
        samples += std::clamp ((target - samples) * coefficient, -maxRate, maxRate);
        return samples;
    }
};
} // namespace lum::syn
