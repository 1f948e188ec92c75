#pragma once

#include "syn/oscillators/WavetableSet.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
// A phase-accumulating reader of the shared bank. The owner writes increment and morph before every
// read, sets phase when a note starts and sampleRate when the playback rate is known.
struct WavetableOsc
{
    double sampleRate = 44100.0;
    double phase = 0.0;     // cycles, kept in [0, 1)
    double increment = 0.0; // cycles per sample
    float morph = 2.0f;     // 0 sine, 1 triangle, 2 sawtooth, 3 square; fractions cross-fade

    float next() noexcept { return next (WavetableSet::instance()); }

    // The same read from a bank the caller already holds, for loops that read it every sample.
    float next (const WavetableSet& bank) noexcept;

    // The phase one sample on at this increment. Removing the whole part, not just 1, keeps
    // increments of a cycle or more per sample (a high oscillator 2 transposed up) from letting the
    // phase grow until the table index overflows.
    static double advanced (double phase, double increment) noexcept
    {
        phase += increment;
        if (phase >= 1.0)
            phase -= std::floor (phase);
        return phase;
    }
};

inline float WavetableOsc::next (const WavetableSet& bank) noexcept
{
    constexpr int mask = WavetableSet::tableSize - 1;

    const auto level = WavetableSet::levelFor (increment);

    const auto x = phase * WavetableSet::tableSize;
    const auto whole = (int) x;
    const auto i0 = whole & mask;
    const auto i1 = i0 + 1;
    // The phase is never negative, so the truncated index is the floor (and costs no library call).
    const auto frac = (float) (x - (double) whole);

    const auto f0 = (int) morph;
    const auto f1 = std::min (f0, 2) + 1;
    const auto* t0 = bank.table (f0, level);
    const auto* t1 = bank.table (f1, level);
    const auto a = t0[i0] + (t0[i1] - t0[i0]) * frac;
    const auto b = t1[i0] + (t1[i1] - t1[i0]) * frac;
    const auto w = morph - (float) f0;

    phase = advanced (phase, increment);
    return (1.0f - w) * a + w * b;
}
} // namespace lum::syn
