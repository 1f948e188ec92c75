#include "VectorMath.h"

#if defined(__x86_64__)
    #include <immintrin.h>

// glibc's four-lane AVX2 forms of the library functions VectorMath.h names.
extern "C"
{
    [[gnu::target ("avx2")]] __m256d _ZGVdN4v_exp (__m256d) noexcept;
    [[gnu::target ("avx2")]] __m256d _ZGVdN4v_log1p (__m256d) noexcept;
}
#endif

namespace lum::syn::VectorMath
{
namespace detail
{
namespace
{
// A result worked out in double precision rounds to the float the library gives unless it lies near
// a point halfway between two floats. That point has the 29 bits a float drops at 2^28; in doubt are
// the results whose dropped bits lie within 2^band of it, at least 2^(band - 53) of the result.
// glibc's exp2f comes within 1.69 * 2^-34 of the result before it rounds, ours within 1e-11: a band
// of 2^21, at least 2^-32, holds every case where the two may round apart. glibc's tan is within an
// ulp, ours within 4e-15: a band of 2^10, at least 2^-43, holds them.
constexpr int exp2Band = 21, tanBand = 10;

// All ones in the low 32 bits of each lane of exp2's in doubt.
inline __m128i inDoubt (__m128d y) noexcept
{
    const auto dropped = _mm_and_si128 (_mm_castpd_si128 (y), _mm_set1_epi32 ((1 << 29) - 1));
    const auto fromBand = _mm_sub_epi32 (dropped, _mm_set1_epi32 ((1 << 28) - (1 << exp2Band)));
    return _mm_cmpeq_epi32 (_mm_srli_epi32 (fromBand, exp2Band + 1), _mm_setzero_si128());
}

// (ln 2)^n / n!, the nth term of the series of 2^r about 0, worked out when compiled.
constexpr double exp2Term (int n)
{
    double term = 1.0;
    for (int i = 1; i <= n; ++i)
        term *= ln2 / i;
    return term;
}

// 2^x for two floats widened to doubles, |x| <= 64, to within 1e-11 of the result: 2^k for the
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

// Works out, lane by lane, the values the fast path left in doubt (the lanes set in doubt) from
// their inputs.
void redo (float* values, const float* inputs, int doubt) noexcept
{
    for (int lane = 0; doubt != 0; ++lane, doubt >>= 1)
        if ((doubt & 1) != 0)
            values[lane] = std::exp2 (inputs[lane]);
}

// The lanes beyond |x| <= 64, NaN among them.
int beyondReach (__m128 x) noexcept
{
    return _mm_movemask_ps (_mm_cmpnle_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), x), _mm_set1_ps (64.0f)));
}
} // namespace

void exp2Sse2 (float* values, int count) noexcept
{
    for (int i = 0; i < count; i += 4)
    {
        alignas (16) float inputs[4];
        const auto x = _mm_loadu_ps (values + i);
        _mm_store_ps (inputs, x);
        const auto low = exp2Near (_mm_cvtps_pd (x));
        const auto high = exp2Near (_mm_cvtps_pd (_mm_movehl_ps (x, x)));
        _mm_storeu_ps (values + i, _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high)));

        const auto doubtful = _mm_shuffle_ps (_mm_castsi128_ps (inDoubt (low)), _mm_castsi128_ps (inDoubt (high)),
                                              _MM_SHUFFLE (2, 0, 2, 0));
        if (const auto doubt = _mm_movemask_ps (doubtful) | beyondReach (x); doubt != 0)
            redo (values + i, inputs, doubt);
    }
}

void tanLibrary (const double* x, float* out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        out[i] = (float) std::tan (x[i]);
}

void logCoshSse2 (const double* in, double* out, int count) noexcept
{
    for (int i = 0; i < count; i += 2)
        _mm_storeu_pd (out + i, logCosh (_mm_loadu_pd (in + i)));
}

#if defined(__x86_64__)
// The lanes in doubt of four results, as the four bits of a mask, for a band of 2^band.
[[gnu::target ("avx2")]] inline int inDoubt (__m256d y, int band) noexcept
{
    const auto dropped = _mm256_and_si256 (_mm256_castpd_si256 (y), _mm256_set1_epi64x ((1 << 29) - 1));
    const auto fromBand = _mm256_sub_epi64 (dropped, _mm256_set1_epi64x ((1 << 28) - (1 << band)));
    const auto near = _mm256_cmpeq_epi64 (_mm256_srl_epi64 (fromBand, _mm_cvtsi32_si128 (band + 1)), _mm256_setzero_si256());
    return _mm256_movemask_pd (_mm256_castsi256_pd (near));
}

// The same steps as exp2Near and inDoubt, four lanes to a register.
[[gnu::target ("avx2,fma")]] void exp2Avx2 (float* values, int count) noexcept
{
    const auto shifter = _mm256_set1_pd (6755399441055744.0);
    for (int i = 0; i < count; i += 4)
    {
        alignas (16) float inputs[4];
        const auto x = _mm_loadu_ps (values + i);
        _mm_store_ps (inputs, x);
        const auto xd = _mm256_cvtps_pd (x);
        const auto shifted = _mm256_add_pd (xd, shifter);
        const auto r = _mm256_sub_pd (xd, _mm256_sub_pd (shifted, shifter));
        const auto octaves = _mm256_slli_epi64 (_mm256_castpd_si256 (shifted), 52);

        __m256d pairs[5]; // terms 2p and 2p + 1
        for (int p = 0; p < 5; ++p)
            pairs[p] = _mm256_fmadd_pd (_mm256_set1_pd (exp2Term (2 * p + 1)), r, _mm256_set1_pd (exp2Term (2 * p)));
        const auto r2 = _mm256_mul_pd (r, r);
        const auto r4 = _mm256_mul_pd (r2, r2);
        const auto first = _mm256_fmadd_pd (pairs[1], r2, pairs[0]);
        const auto rest = _mm256_fmadd_pd (pairs[4], r4, _mm256_fmadd_pd (pairs[3], r2, pairs[2]));
        const auto y = _mm256_add_epi64 (_mm256_castpd_si256 (_mm256_fmadd_pd (rest, r4, first)), octaves);
        _mm_storeu_ps (values + i, _mm256_cvtpd_ps (_mm256_castsi256_pd (y)));

        if (const auto doubt = inDoubt (_mm256_castsi256_pd (y), exp2Band) | beyondReach (x); doubt != 0)
            redo (values + i, inputs, doubt);
    }
}

// The same steps again, eight lanes to a register; a last four go the AVX2 way.
[[gnu::target ("avx512f")]] void exp2Avx512 (float* values, int count) noexcept
{
    const auto shifter = _mm512_set1_pd (6755399441055744.0);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        alignas (32) float inputs[8];
        const auto x = _mm256_loadu_ps (values + i);
        _mm256_store_ps (inputs, x);
        const auto xd = _mm512_cvtps_pd (x);
        const auto shifted = _mm512_add_pd (xd, shifter);
        const auto r = _mm512_sub_pd (xd, _mm512_sub_pd (shifted, shifter));
        const auto octaves = _mm512_slli_epi64 (_mm512_castpd_si512 (shifted), 52);

        __m512d pairs[5]; // terms 2p and 2p + 1
        for (int p = 0; p < 5; ++p)
            pairs[p] = _mm512_fmadd_pd (_mm512_set1_pd (exp2Term (2 * p + 1)), r, _mm512_set1_pd (exp2Term (2 * p)));
        const auto r2 = _mm512_mul_pd (r, r);
        const auto r4 = _mm512_mul_pd (r2, r2);
        const auto first = _mm512_fmadd_pd (pairs[1], r2, pairs[0]);
        const auto rest = _mm512_fmadd_pd (pairs[4], r4, _mm512_fmadd_pd (pairs[3], r2, pairs[2]));
        const auto y = _mm512_add_epi64 (_mm512_castpd_si512 (_mm512_fmadd_pd (rest, r4, first)), octaves);
        _mm256_storeu_ps (values + i, _mm512_cvtpd_ps (_mm512_castsi512_pd (y)));

        // The dropped bits' distance from the halfway point, unsigned, in whole lanes.
        const auto dropped = _mm512_and_si512 (y, _mm512_set1_epi64 ((1 << 29) - 1));
        const auto fromBand = _mm512_sub_epi64 (dropped, _mm512_set1_epi64 ((1 << 28) - (1 << exp2Band)));
        const int doubtful = _mm512_cmpeq_epi64_mask (_mm512_srli_epi64 (fromBand, exp2Band + 1), _mm512_setzero_si512());
        const auto beyond = beyondReach (_mm256_castps256_ps128 (x)) | beyondReach (_mm256_extractf128_ps (x, 1)) << 4;
        if (const auto doubt = doubtful | beyond; doubt != 0)
            redo (values + i, inputs, doubt);
    }
    if (i < count)
        exp2Avx2 (values + i, count - i);
}

// z (1 - z^2 / (2 3) (1 - z^2 / (4 5) (...))) to the term in z^15 (sin z), or 1 - z^2 / (1 2) (...)
// to the term in z^16 (cos z): for |z| <= pi / 4 the first term left out is below 7e-17.
template <int last>
[[gnu::target ("avx2,fma")]] inline __m256d series (__m256d z) noexcept
{
    const auto z2 = _mm256_mul_pd (z, z);
    auto sum = _mm256_set1_pd (1.0);
    for (int n = last; n >= 2; n -= 2)
        sum = _mm256_fnmadd_pd (sum, _mm256_mul_pd (z2, _mm256_set1_pd (1.0 / ((n - 1) * n))), _mm256_set1_pd (1.0));
    return last % 2 != 0 ? _mm256_mul_pd (sum, z) : sum;
}

// tan x, 0 <= x < pi / 2, within 4e-15: sin over cos near 0, cos over sin of pi / 2 - x above pi / 4,
// where that difference is exact and its rounding of pi / 2 made up.
[[gnu::target ("avx2,fma")]] void tanAvx2 (const double* x, float* out, int count) noexcept
{
    constexpr double halfPi = 1.5707963267948966, halfPiRest = 6.123233995736766e-17;
    for (int i = 0; i < count; i += 4)
    {
        const auto in = _mm256_loadu_pd (x + i);
        const auto upper = _mm256_cmp_pd (in, _mm256_set1_pd (halfPi / 2.0), _CMP_GT_OQ);
        const auto rest = _mm256_add_pd (_mm256_sub_pd (_mm256_set1_pd (halfPi), in), _mm256_set1_pd (halfPiRest));
        const auto z = _mm256_blendv_pd (in, rest, upper);
        const auto sine = series<15> (z), cosine = series<16> (z);
        const auto y = _mm256_div_pd (_mm256_blendv_pd (sine, cosine, upper), _mm256_blendv_pd (cosine, sine, upper));
        _mm_storeu_ps (out + i, _mm256_cvtpd_ps (y));

        const auto outside = _mm256_or_pd (_mm256_cmp_pd (in, _mm256_setzero_pd(), _CMP_NGE_UQ),
                                           _mm256_cmp_pd (in, _mm256_set1_pd (halfPi), _CMP_NLT_UQ));
        auto doubt = inDoubt (y, tanBand) | _mm256_movemask_pd (outside);
        for (int lane = 0; doubt != 0; ++lane, doubt >>= 1)
            if ((doubt & 1) != 0)
                out[i + lane] = (float) std::tan (x[i + lane]);
    }
}

// The same arithmetic as the two-lane logCosh.
[[gnu::target ("avx2")]] void logCoshAvx2 (const double* in, double* out, int count) noexcept
{
    for (int i = 0; i < count; i += 4)
    {
        const auto a = _mm256_andnot_pd (_mm256_set1_pd (-0.0), _mm256_loadu_pd (in + i));
        const auto tail = _ZGVdN4v_log1p (_ZGVdN4v_exp (_mm256_mul_pd (_mm256_set1_pd (-2.0), a)));
        _mm256_storeu_pd (out + i, _mm256_sub_pd (_mm256_add_pd (a, tail), _mm256_set1_pd (ln2)));
    }
}
#endif

} // namespace detail

#if defined(__x86_64__)
bool hasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

bool hasAvx2AndFma() noexcept
{
    return hasAvx2() && __builtin_cpu_supports ("fma");
}

// The AVX-512 path hands its last four to the AVX2 one.
bool hasAvx512() noexcept
{
    return hasAvx2AndFma() && __builtin_cpu_supports ("avx512f");
}

void exp2 (float* values, int count) noexcept
{
    static const auto path = hasAvx512() ? detail::exp2Avx512 : hasAvx2AndFma() ? detail::exp2Avx2 : detail::exp2Sse2;
    path (values, count);
}

void tan (const double* x, float* out, int count) noexcept
{
    static const auto path = hasAvx2AndFma() ? detail::tanAvx2 : detail::tanLibrary;
    path (x, out, count);
}

void logCosh (const double* in, double* out, int count) noexcept
{
    static const auto path = hasAvx2() ? detail::logCoshAvx2 : detail::logCoshSse2;
    path (in, out, count);
}
#else
// Wider registers are x86-64's alone: elsewhere the SSE2 forms and the library are the only paths.
void exp2 (float* values, int count) noexcept
{
    detail::exp2Sse2 (values, count);
}

void tan (const double* x, float* out, int count) noexcept
{
    detail::tanLibrary (x, out, count);
}

void logCosh (const double* in, double* out, int count) noexcept
{
    detail::logCoshSse2 (in, out, count);
}
#endif

void prepare() noexcept
{
    float powers[4] {};
    exp2 (powers, 4);
    const double angles[4] { 0.1, 0.2, 0.3, 0.4 };
    float tangents[4];
    tan (angles, tangents, 4);
    const double in[4] {};
    double out[4];
    logCosh (in, out, 4);
}
} // namespace lum::syn::VectorMath
