#pragma once

#include <cmath>

namespace lum::syn
{
// sin (2 pi cycles) within 1e-3, for any number of cycles: a triangle through the sine's zeros and
// peaks bent by an odd polynomial. Cheap enough for every tap of a modulated delay on every sample.
inline float sineOfCycles (float cycles) noexcept
{
    const auto p = cycles - std::floor (cycles);
    const auto t = p < 0.25f ? 4.0f * p : (p < 0.75f ? 2.0f - 4.0f * p : 4.0f * p - 4.0f);
    const auto t2 = t * t;
    return t * (1.5707963f - t2 * (0.6459640f - t2 * 0.0751677f));
}

// A low-frequency oscillator's phase in cycles: kept in double so a slow rate stays in tune for hours.
struct LfoPhase
{
    double cycles = 0.0;

    float advance (double step) noexcept
    {
        cycles += step;
        if (cycles >= 1.0)
            cycles -= 1.0;
        return (float) cycles;
    }
};
} // namespace lum::syn
