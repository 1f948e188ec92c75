#pragma once

#include <cmath>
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
constexpr double ln2 = 0.69314718055994530942;

// ln(cosh(u)) of two values, in a form that cannot overflow (cosh itself is infinite beyond |u| of
// about 710), the arithmetic around the library calls in the scalar order.
inline __m128d logCosh (__m128d u) noexcept
{
    const auto a = _mm_andnot_pd (_mm_set1_pd (-0.0), u);
    const auto tail = _ZGVbN2v_log1p (_ZGVbN2v_exp (_mm_mul_pd (_mm_set1_pd (-2.0), a)));
    return _mm_sub_pd (_mm_add_pd (a, tail), _mm_set1_pd (ln2));
}

namespace detail
{
// (ln 2)^n / n!, the nth term of the series of 2^r about 0, worked out when compiled.
constexpr double exp2Term (int n)
{
    double term = 1.0;
    for (int i = 1; i <= n; ++i)
        term *= ln2 / i;
    return term;
}

// 2^x for two floats widened to doubles, |x| <= 1, to within 1e-11 of the result: 2^k for the
// nearest whole k, times 2^r for the rest (|r| <= 1/2) from the series' first ten terms, whose
// tail is below 9.8e-12, added in pairs so that the sum waits on fewer steps.
inline __m128d exp2Near (__m128d x) noexcept
{
    // Adding 1.5 * 2^52 rounds x to a whole k, which then sits in the low bits; r is exact.
    const auto shifter = _mm_set1_pd (6755399441055744.0);
    const auto shifted = _mm_add_pd (x, shifter);
    const auto r = _mm_sub_pd (x, _mm_sub_pd (shifted, shifter));
    const auto octaves = _mm_slli_epi64 (_mm_castpd_si128 (shifted), 52); // k as an exponent

    const auto pair = [r] (int n)
    { return _mm_add_pd (_mm_set1_pd (exp2Term (n)), _mm_mul_pd (_mm_set1_pd (exp2Term (n + 1)), r)); };
    const auto r2 = _mm_mul_pd (r, r);
    const auto r4 = _mm_mul_pd (r2, r2);
    const auto first = _mm_add_pd (pair (0), _mm_mul_pd (pair (2), r2));
    const auto rest = _mm_add_pd (_mm_add_pd (pair (4), _mm_mul_pd (pair (6), r2)), _mm_mul_pd (pair (8), r4));
    const auto series = _mm_add_pd (first, _mm_mul_pd (rest, r4));
    return _mm_castsi128_pd (_mm_add_epi64 (_mm_castpd_si128 (series), octaves));
}

// All ones in the low 32 bits of each lane whose double y may round to another float than the
// library's: glibc's exp2f comes within 1.69 * 2^-34 of the result before it rounds, and y within
// 1e-11, so only a y within 2^-32 of a point halfway between two floats is in doubt. That point has the 29 bits a
// float drops at 2^28; in doubt are those within 2^21 of it, at least 2^-32 of y.
inline __m128i inDoubt (__m128d y) noexcept
{
    const auto dropped = _mm_and_si128 (_mm_castpd_si128 (y), _mm_set1_epi32 ((1 << 29) - 1));
    const auto fromBand = _mm_add_epi32 (dropped, _mm_set1_epi32 ((1 << 21) - (1 << 28)));
    return _mm_cmpeq_epi32 (_mm_srli_epi32 (fromBand, 22), _mm_setzero_si128());
}
} // namespace detail

// 2^x of count floats in place (count a multiple of four), each exactly as std::exp2 gives it: four
// at a time, with the few in doubt, and any beyond |x| <= 1, handed to the library. Processors with
// AVX2 and FMA take a path of their own, chosen when the program starts.
void exp2 (float* values, int count) noexcept;

// ln(cosh(u)) of count values (count a multiple of four) from in to out: processors with AVX2 take
// the library's four-lane functions, chosen when the program starts.
void logCosh (const double* in, double* out, int count) noexcept;

namespace detail
{
// The two paths of each, callable on their own for the tests; the AVX2 ones only where hasAvx2 holds.
void exp2Sse2 (float* values, int count) noexcept;
void exp2Avx2 (float* values, int count) noexcept;
void logCoshSse2 (const double* in, double* out, int count) noexcept;
void logCoshAvx2 (const double* in, double* out, int count) noexcept;
bool hasAvx2() noexcept;
} // namespace detail

inline double logCosh (double u) noexcept
{
    return _mm_cvtsd_f64 (logCosh (_mm_set1_pd (u)));
}
} // namespace lum::syn::VectorMath
