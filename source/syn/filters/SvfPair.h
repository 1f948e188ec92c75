#pragma once

#include "syn/filters/Svf.h"
#include "syn/maths/Simd.h"

namespace lum::syn
{
// The two channels' filters side by side: left in lane 0, right in lane 1 of one SSE register, on the
// same coefficients, each lane the same arithmetic as Svf::processMode. It works on the voice's own
// filters between load and store, within one render call.
class SvfPair
{
public:
    SvfPair (const Svf& left, const Svf& right) noexcept
        : ic1 (_mm_setr_ps (left.ic1eq, right.ic1eq, 0.0f, 0.0f)), ic2 (_mm_setr_ps (left.ic2eq, right.ic2eq, 0.0f, 0.0f))
    {
        follow (left);
    }

    // Takes both channels' coefficients from one filter, as Svf::copyCoefficients does. The states
    // move by twice the band-pass and low-pass outputs: with a1, a2 and a3 doubled (exactly, as any
    // power of two scales a float), the doubling drops out of the chain from one sample to the next.
    void follow (const Svf& filter) noexcept
    {
        k = _mm_set1_ps (filter.k);
        a1 = _mm_set1_ps (2.0f * filter.a1);
        a2 = _mm_set1_ps (2.0f * filter.a2);
        a3 = _mm_set1_ps (2.0f * filter.a3);
    }

    __m128 processMode (__m128 x, FilterMode mode) noexcept
    {
        const auto t = _mm_sub_ps (x, ic2);
        const auto bp2 = _mm_add_ps (_mm_mul_ps (a1, ic1), _mm_mul_ps (a2, t));
        const auto lp2 = _mm_add_ps (_mm_add_ps (_mm_mul_ps (ic1, a2), _mm_add_ps (ic2, ic2)), _mm_mul_ps (a3, t));
        ic1 = _mm_sub_ps (bp2, ic1);
        ic2 = _mm_sub_ps (lp2, ic2);

        const auto half = _mm_set1_ps (0.5f);
        const auto bp = _mm_mul_ps (bp2, half);
        switch (mode)
        {
            case FilterMode::bandPass: return bp;
            case FilterMode::highPass: return _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (bp, k)), _mm_mul_ps (lp2, half));
            case FilterMode::lowPass: break;
        }
        return _mm_mul_ps (lp2, half);
    }

    // Writes the state back; a mono output leaves the right filter as it was, as if it had not run.
    void store (Svf& left, Svf* right) const noexcept
    {
        alignas (16) float first[4], second[4];
        _mm_store_ps (first, ic1);
        _mm_store_ps (second, ic2);
        left.ic1eq = first[0];
        left.ic2eq = second[0];
        if (right != nullptr)
        {
            right->ic1eq = first[1];
            right->ic2eq = second[1];
        }
    }

private:
    __m128 ic1, ic2, k, a1, a2, a3;
};
} // namespace lum::syn
