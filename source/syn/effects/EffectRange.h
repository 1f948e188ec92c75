#pragma once

#include <algorithm>

namespace lum::syn
{
// A setting's range and its value in a fresh sound, for the processor to make its parameters from.
// Frequencies and times are logarithmic: they read best with the knob's centre at their geometric mean.
struct EffectRange
{
    float min, max, initial;
    bool logarithmic = false;

    constexpr float clamp (float value) const noexcept { return std::clamp (value, min, max); }
};
} // namespace lum::syn
