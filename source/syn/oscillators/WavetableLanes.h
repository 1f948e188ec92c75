#pragma once

#include "syn/maths/Simd.h"
#include "syn/oscillators/WavetableOsc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lum::syn
{
// Reads of the bank four lanes at a time in SSE2 registers, each lane the same arithmetic as
// WavetableOsc::next: the unison copies side by side, or oscillator 2 four samples at a time.
struct WavetableLanes
{
    // Each lane's table level times the table stride, as levelFor picks it, in the low 32 bits of each
    // half: the tables change at increments that are powers of two, so the level is the exponent of
    // the increment rounded up. The increments here are never negative.
    static __m128i levelOffsets (__m128d increment) noexcept
    {
        const auto exponent = _mm_srli_epi64 (_mm_add_epi64 (_mm_castpd_si128 (increment), _mm_set1_epi64x (0xFFFFFFFFFFFFFll)), 52);
        const auto level = _mm_max_epi16 (_mm_min_epi16 (_mm_sub_epi16 (exponent, _mm_set1_epi16 (1023 - 9)),
                                                         _mm_set1_epi16 (WavetableSet::numLevels - 1)),
                                          _mm_setzero_si128());
        static_assert (WavetableSet::tableStride == (1 << 11) + 1);
        const auto packed = _mm_shuffle_epi32 (level, _MM_SHUFFLE (3, 3, 2, 0));
        return _mm_add_epi32 (_mm_slli_epi32 (packed, 11), packed);
    }

    // The two frames of the bank a morph position cross-fades (each at the first level) and their
    // weights: worked out once for as long as the position holds still.
    struct Frames
    {
        const float* first;
        const float* second;
        __m128 keep, take;
    };

    static Frames framesAt (float morph, const WavetableSet& bank) noexcept
    {
        const auto f0 = (int) morph;
        const auto w = morph - (float) f0;
        return { bank.table (f0, 0), bank.table (std::min (f0, 2) + 1, 0), _mm_set1_ps (1.0f - w), _mm_set1_ps (w) };
    }

    // Four lanes' reads between two samples of frame t0 and of frame t1, cross-faded by keep and take, from the
    // offsets (level and index) in the low halves of first and second.
    static __m128 read (const float* t0, const float* t1, __m128i first, __m128i second, __m128 frac, __m128 keep,
                        __m128 take) noexcept
    {
        const auto low = (std::uint64_t) _mm_cvtsi128_si64 (first);
        const auto high = (std::uint64_t) _mm_cvtsi128_si64 (second);
        const int offset[4] { (int) (std::uint32_t) low, (int) (low >> 32), (int) (std::uint32_t) high, (int) (high >> 32) };

        // Each load brings a sample and its neighbour; the shuffles part them into the two ends.
        const auto between = [&offset, frac] (const float* t)
        {
            const auto p01 = _mm_loadh_pi (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (t + offset[0]))),
                                           reinterpret_cast<const __m64*> (t + offset[1]));
            const auto p23 = _mm_loadh_pi (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (t + offset[2]))),
                                           reinterpret_cast<const __m64*> (t + offset[3]));
            const auto start = _mm_shuffle_ps (p01, p23, _MM_SHUFFLE (2, 0, 2, 0));
            const auto end = _mm_shuffle_ps (p01, p23, _MM_SHUFFLE (3, 1, 3, 1));
            return _mm_add_ps (start, _mm_mul_ps (_mm_sub_ps (end, start), frac));
        };
        return _mm_add_ps (_mm_mul_ps (keep, between (t0)), _mm_mul_ps (take, between (t1)));
    }

    // Four successive samples of one oscillator whose phases and increments are given two to a
    // register, between frames t0 and t1 (the bank's level 0 of each) cross-faded by keep and take.
    static __m128 readFour (const float* t0, const float* t1, const __m128d* phases, const __m128d* increments,
                            __m128 keep, __m128 take) noexcept
    {
        const auto size = _mm_set1_pd ((double) WavetableSet::tableSize);
        const auto mask = _mm_set1_epi32 (WavetableSet::tableSize - 1);
        __m128i offsets[2];
        __m128 fractions[2];
        for (int p = 0; p < 2; ++p)
        {
            const auto x = _mm_mul_pd (phases[p], size);
            const auto whole = _mm_cvttpd_epi32 (x);
            fractions[p] = _mm_cvtpd_ps (_mm_sub_pd (x, _mm_cvtepi32_pd (whole)));
            offsets[p] = _mm_add_epi32 (levelOffsets (increments[p]), _mm_and_si128 (whole, mask));
        }
        return read (t0, t1, offsets[0], offsets[1], _mm_movelh_ps (fractions[0], fractions[1]), keep, take);
    }

    static constexpr int maxRun = 64;

    // length samples (at most maxRun) of an oscillator at one morph position, from the phases and
    // increments of each sample (the phases stepped with WavetableOsc::advanced), four at a time.
    static void readRun (const double* phases, const double* increments, float morph, float* out, int length,
                         const WavetableSet& bank) noexcept
    {
        const auto frames = framesAt (morph, bank);
        const auto readFourAt = [&frames] (const double* groupPhases, const double* groupSteps)
        {
            const __m128d phasePairs[] { _mm_loadu_pd (groupPhases), _mm_loadu_pd (groupPhases + 2) };
            const __m128d stepPairs[] { _mm_loadu_pd (groupSteps), _mm_loadu_pd (groupSteps + 2) };
            return readFour (frames.first, frames.second, phasePairs, stepPairs, frames.keep, frames.take);
        };

        int i = 0;
        for (; i + 4 <= length; i += 4)
            _mm_storeu_ps (out + i, readFourAt (phases + i, increments + i));

        // A last group of fewer than four reads its spare lanes from the start of a table.
        if (const auto count = length - i; count > 0)
        {
            double lastPhases[4] {}, lastSteps[4] {};
            std::copy (phases + i, phases + length, lastPhases);
            std::copy (increments + i, increments + length, lastSteps);
            float four[4];
            _mm_storeu_ps (four, readFourAt (lastPhases, lastSteps));
            std::copy (four, four + count, out + i);
        }
    }
};
} // namespace lum::syn
