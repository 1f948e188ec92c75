#pragma once

#include "syn/maths/Simd.h"

#include <cmath>

#if defined(__x86_64__)
// glibc's vector maths library (libmvec, which libm brings in): two doubles per call, each within
// 4 ulps of the exact result; the library picks its SSE4 or AVX code itself when the program loads.
extern "C"
{
    __m128d _ZGVbN2v_exp (__m128d) noexcept;
    __m128d _ZGVbN2v_log1p (__m128d) noexcept;
}
#endif

namespace lum::syn::VectorMath
{
constexpr double ln2 = 0.69314718055994530942;

// ln(cosh(u)) of two values, in a form that cannot overflow (cosh itself is infinite beyond |u| of
// about 710), the arithmetic around the library calls in the scalar order.
inline __m128d logCosh (__m128d u) noexcept
{
    const auto a = _mm_andnot_pd (_mm_set1_pd (-0.0), u);
#if defined(__x86_64__)
    const auto tail = _ZGVbN2v_log1p (_ZGVbN2v_exp (_mm_mul_pd (_mm_set1_pd (-2.0), a)));
#else
    // glibc has no vector forms of these elsewhere (before 2.38): each lane goes to the scalar library.
    alignas (16) double lanes[2];
    _mm_store_pd (lanes, _mm_mul_pd (_mm_set1_pd (-2.0), a));
    for (auto& lane : lanes)
        lane = std::log1p (std::exp (lane));
    const auto tail = _mm_load_pd (lanes);
#endif
    return _mm_sub_pd (_mm_add_pd (a, tail), _mm_set1_pd (ln2));
}

// 2^x of count floats in place (count a multiple of four), each exactly as std::exp2 gives it: four
// at a time, worked out in double precision, with the few whose rounding to float is in doubt, and
// any beyond |x| <= 64, handed to the library. Processors with AVX2 and FMA, or AVX-512, take paths
// of their own (eight at a time for AVX-512), chosen when the program starts.
void exp2 (float* values, int count) noexcept;

// (float) std::tan (x) of count doubles (count a multiple of four), exactly: four at a time in double
// precision where the processor has AVX2 and FMA, with the few whose rounding is in doubt, and any
// outside 0 <= x < pi / 2, handed to the library; one by one from the library elsewhere.
void tan (const double* x, float* out, int count) noexcept;

// ln(cosh(u)) of count values (count a multiple of four) from in to out: processors with AVX2 take
// the library's four-lane functions, chosen when the program starts.
void logCosh (const double* in, double* out, int count) noexcept;

#if defined(__x86_64__)
// What the paths above are chosen by: exp2's and tan's AVX2 paths fuse multiplies and adds, logCosh's
// does not. The voice's AVX2 loops need AVX2 alone, and must not fuse to sound as the others do.
bool hasAvx2() noexcept;
bool hasAvx2AndFma() noexcept;
bool hasAvx512() noexcept;
#endif

// Picks each function's path and has the dynamic linker bind the library functions it calls: done
// once off the audio thread, it spares the first note those lookups.
void prepare() noexcept;

namespace detail
{
// The paths of each above, callable on their own for the tests; each AVX2 one only where the check
// that chooses it holds, the AVX-512 one only where hasAvx512 does.
void exp2Sse2 (float* values, int count) noexcept;
void tanLibrary (const double* x, float* out, int count) noexcept;
void logCoshSse2 (const double* in, double* out, int count) noexcept;
#if defined(__x86_64__)
void exp2Avx2 (float* values, int count) noexcept;
void exp2Avx512 (float* values, int count) noexcept;
void tanAvx2 (const double* x, float* out, int count) noexcept;
void logCoshAvx2 (const double* in, double* out, int count) noexcept;
#endif
} // namespace detail

inline double logCosh (double u) noexcept
{
    return _mm_cvtsd_f64 (logCosh (_mm_set1_pd (u)));
}
} // namespace lum::syn::VectorMath
