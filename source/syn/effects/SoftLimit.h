#pragma once

#include <cmath>

namespace lum::syn
{
// Leaves a signal alone below the knee and bends it smoothly towards full scale above it: a loop that
// feeds itself through this can never grow past 1, whatever its gain.
inline float softLimit (float x) noexcept
{
    constexpr float knee = 0.5f;
    const auto size = std::abs (x);
    if (size <= knee)
        return x;
    return std::copysign (knee + (1.0f - knee) * std::tanh ((size - knee) / (1.0f - knee)), x);
}
} // namespace lum::syn
