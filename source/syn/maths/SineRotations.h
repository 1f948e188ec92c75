#pragma once

#include "syn/maths/Simd.h"

#include <cmath>

namespace lum::syn
{
// sin (start + n * step) for n = 1, 2, ... by turning unit vectors: four lanes side by side, each
// turning by four steps at a time, so that no lane's chain of multiplies waits on another's (one
// rotation waits on itself every sample). Made without a start, it stands still at 0.
struct SineRotations
{
    static constexpr double cycleRadians = 6.28318530718;

    SineRotations() = default;

    // The sine and cosine of one step and of four.
    SineRotations (double start, double stepSine, double stepCosine, double fourSine, double fourCosine)
        : fourStepSine (_mm_set1_pd (fourSine)), fourStepCosine (_mm_set1_pd (fourCosine))
    {
        auto sine = std::sin (start), cosine = std::cos (start);
        alignas (16) double s[4], c[4];
        for (int n = 0; n < 4; ++n)
        {
            const auto turned = sine * stepCosine + cosine * stepSine;
            cosine = cosine * stepCosine - sine * stepSine;
            sine = turned;
            s[n] = sine;
            c[n] = cosine;
        }
        for (int p = 0; p < 2; ++p)
        {
            sines[p] = _mm_load_pd (s + 2 * p);
            cosines[p] = _mm_load_pd (c + 2 * p);
        }
    }

    // The next values, four at a time: count is rounded up to a multiple of four.
    void next (double* out, int count) noexcept
    {
        for (int i = 0; i < count; i += 4)
        {
            for (int p = 0; p < 2; ++p)
            {
                _mm_storeu_pd (out + i + 2 * p, sines[p]);
                const auto s = _mm_add_pd (_mm_mul_pd (sines[p], fourStepCosine), _mm_mul_pd (cosines[p], fourStepSine));
                cosines[p] = _mm_sub_pd (_mm_mul_pd (cosines[p], fourStepCosine), _mm_mul_pd (sines[p], fourStepSine));
                sines[p] = s;
            }
        }
    }

    __m128d sines[2] { _mm_setzero_pd(), _mm_setzero_pd() }, cosines[2] { _mm_set1_pd (1.0), _mm_set1_pd (1.0) };
    __m128d fourStepSine = _mm_setzero_pd(), fourStepCosine = _mm_set1_pd (1.0);
};
} // namespace lum::syn
