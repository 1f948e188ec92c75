#pragma once

#include <emmintrin.h>

// glibc's vector maths library (libmvec, which libm brings in): two doubles per call, each within
// 4 ulps of the exact result; the library picks its SSE4 or AVX code itself when the program loads.
extern "C"
{
    __m128d _ZGVbN2v_exp (__m128d) noexcept;
    __m128d _ZGVbN2v_log1p (__m128d) noexcept;
}

namespace lum::syn::VectorMath
{
// ln(cosh(u)) of two values, in a form that cannot overflow (cosh itself is infinite beyond |u| of
// about 710), the arithmetic around the library calls in the scalar order.
inline __m128d logCosh (__m128d u) noexcept
{
    const auto a = _mm_andnot_pd (_mm_set1_pd (-0.0), u);
    const auto tail = _ZGVbN2v_log1p (_ZGVbN2v_exp (_mm_mul_pd (_mm_set1_pd (-2.0), a)));
    return _mm_sub_pd (_mm_add_pd (a, tail), _mm_set1_pd (0.69314718055994530942));
}

inline double logCosh (double u) noexcept
{
    return _mm_cvtsd_f64 (logCosh (_mm_set1_pd (u)));
}
} // namespace lum::syn::VectorMath
