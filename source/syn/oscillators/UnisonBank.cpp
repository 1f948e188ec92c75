/*
 * Carries oscillator 1's unison copies through a render call in SSE2 registers. The constructor
 * loads each copy's phase, ratio and weights, next steps them, and store writes the phases back.
 * relevel picks every copy's table level and the range of cycles over which none of those levels
 * changes.
 */
#include "UnisonBank.h"

#include <limits>

namespace lum::syn
{
UnisonBank::UnisonBank (const WavetableOsc* copies, int count, const double* detuneRatio, float copyGain,
                        const float* left, const float* right) noexcept
    : numCopies (count)
{
    // Zero-filled, so lanes past numCopies keep phase 0, ratio 0 and zero weights: they never
    // advance and add nothing.
    alignas (16) double starts[pairs * 2] {}, ratios[pairs * 2] {};
    alignas (16) float lefts[8] {}, rights[8] {};
    for (int j = 0; j < numCopies; ++j)
    {
        starts[j] = copies[j].phase;
        ratios[j] = detuneRatio[j];
        lefts[j] = left[j];
        rights[j] = right[j];
    }

    for (int p = 0; p < pairs; ++p)
    {
        phases.pair[p] = _mm_load_pd (starts + 2 * p);
        ratio[p] = _mm_load_pd (ratios + 2 * p);
        // Levels start at 0, but the header's lowestCycles 1 above highestCycles 0 is an empty
        // range, so the first next relevels.
        levelOffset[p] = _mm_setzero_si128();
    }

    gain = _mm_set1_ps (copyGain);
    for (int q = 0; q < 2; ++q)
    {
        leftWeight[q] = _mm_load_ps (lefts + 4 * q);
        rightWeight[q] = _mm_load_ps (rights + 4 * q);
    }
}

void UnisonBank::relevel (double cycles) noexcept
{
    alignas (16) double ratios[pairs * 2];
    alignas (16) int offsets[pairs * 4];
    for (int p = 0; p < pairs; ++p)
    {
        levelOffset[p] = WavetableLanes::levelOffsets (_mm_mul_pd (ratio[p], _mm_set1_pd (cycles)));
        _mm_store_pd (ratios + 2 * p, ratio[p]);
        _mm_store_si128 (reinterpret_cast<__m128i*> (offsets + 4 * p), levelOffset[p]);
    }

    // A level holds while the increment stays above half its top and at or below its top; the margin
    // keeps the bounds inside whatever rounding the products meet, and a cycle count at the edge
    // merely comes back here.
    constexpr double margin = 1.0e-9;
    const auto* top = WavetableSet::topIncrement;
    lowestCycles = 0.0;
    highestCycles = std::numeric_limits<double>::infinity();
    for (int j = 0; j < numCopies; ++j)
    {
        // Copy j's offset sits in 32-bit lane j % 2 of pair j / 2 and holds no index yet, so
        // dividing by the stride gives its level. Example: ratio 1 at 0.003 cycles is level 1,
        // kept for cycles above 0.5/256 and at most 0.5/128.
        const auto level = offsets[4 * (j / 2) + j % 2] / WavetableSet::tableStride;
        if (level > 0)
            lowestCycles = std::max (lowestCycles, top[level - 1] / ratios[j] * (1.0 + margin));
        if (level < WavetableSet::numLevels - 1)
            highestCycles = std::min (highestCycles, top[level] / ratios[j] * (1.0 - margin));
    }
}

void UnisonBank::store (WavetableOsc* copies) const noexcept
{
    alignas (16) double ends[pairs * 2];
    for (int p = 0; p < pairs; ++p)
        _mm_store_pd (ends + 2 * p, phases.pair[p]);
    for (int j = 0; j < numCopies; ++j)
        copies[j].phase = ends[j];
}
} // namespace lum::syn
