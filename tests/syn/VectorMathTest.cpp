#include "syn/maths/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace
{
using namespace lum::syn;

uint32_t bitsOf (float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

float floatOf (uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

double libmLogCosh (double u)
{
    const auto a = std::abs (u);
    return a + std::log1p (std::exp (-2.0 * a)) - 0.69314718055994530942;
}

// The drive's slope is a difference of two of these, so the error is measured against the sum's
// largest term, |u| + ln 2, where the libm form also rounds. Every path: the one value, and the
// blocks of two and of four lanes.
TEST (VectorMathTest, LogCoshStaysWithinAFewUlpsOfLibm)
{
    using Path = void (*) (const double*, double*, int) noexcept;
    std::vector<std::pair<const char*, Path>> paths { { "SSE2", VectorMath::detail::logCoshSse2 } };
#if defined(__x86_64__)
    if (VectorMath::hasAvx2())
        paths.push_back ({ "AVX2", VectorMath::detail::logCoshAvx2 });
#endif

    constexpr int count = 4'000'000;
    std::vector<double> in (count), out (count);
    for (int n = 0; n < count; ++n)
        in[(size_t) n] = (n - count / 2) * 2.0e-5 + 1.0e-7 * std::sin (n);
    in.back() = 800.0; // far past where cosh overflows

    const auto worstUlps = [&in] (const std::function<double (size_t)>& logCoshAt)
    {
        double worst = 0.0;
        for (size_t n = 0; n < in.size(); ++n)
        {
            const auto ulp = std::nextafter (std::abs (in[n]) + 0.7, 1.0e300) - (std::abs (in[n]) + 0.7);
            worst = std::max (worst, std::abs (logCoshAt (n) - libmLogCosh (in[n])) / ulp);
        }
        return worst;
    };

    EXPECT_LE (worstUlps ([&in] (size_t n) { return VectorMath::logCosh (in[n]); }), 4.0) << "one value";
    for (const auto& [name, path] : paths)
    {
        path (in.data(), out.data(), count);
        EXPECT_LE (worstUlps ([&out] (size_t n) { return out[n]; }), 4.0) << name;
        EXPECT_EQ (out.back(), libmLogCosh (800.0)) << name;
    }
}

// The voice's pitch swings and cutoffs go through exp2 four at a time and must come out bit for bit
// as the library's, on either path. Every 61st float of the fast paths' range by default (a spread
// of exponents and mantissas); NIMBO_EVERY_FLOAT=1 tries all two billion of them.
TEST (VectorMathTest, Exp2MatchesTheLibraryBitForBit)
{
    std::vector<std::pair<const char*, void (*) (float*, int) noexcept>> paths { { "SSE2", VectorMath::detail::exp2Sse2 } };
#if defined(__x86_64__)
    if (VectorMath::hasAvx2AndFma())
        paths.push_back ({ "AVX2", VectorMath::detail::exp2Avx2 });
    if (VectorMath::hasAvx512())
        paths.push_back ({ "AVX-512", VectorMath::detail::exp2Avx512 });
#endif

    const auto step = std::getenv ("NIMBO_EVERY_FLOAT") != nullptr ? 1u : 61u;
    for (const auto& named : paths)
    {
        const auto* name = named.first;
        const auto path = named.second;
        // Eight at a time, which the AVX-512 path takes in one register.
        constexpr int group = 8;
        long differences = 0, tried = 0;
        float values[group];
        const auto check = [&] (const float* in)
        {
            std::copy (in, in + group, values);
            path (values, group);
            for (int lane = 0; lane < group; ++lane, ++tried)
                if (bitsOf (values[lane]) != bitsOf (std::exp2 (in[lane])) && ! (std::isnan (values[lane]) && std::isnan (in[lane]))
                    && ++differences <= 5)
                    ADD_FAILURE() << name << ": 2^" << in[lane] << " gave " << values[lane] << ", the library " << std::exp2 (in[lane]);
        };

        // Negative floats count down from -0 to -64 as their bits count up; positive ones up from 0 to 64.
        float in[group];
        int filled = 0;
        for (auto [from, to] : { std::pair { 0x80000000u, bitsOf (-64.0f) }, { 0u, bitsOf (64.0f) } })
            for (auto b = (uint64_t) from; b <= to; b += step)
            {
                in[filled++] = floatOf ((uint32_t) b);
                if (filled == group)
                {
                    check (in);
                    filled = 0;
                }
            }

        // Beyond the fast paths' range, the infinities and NaN go to the library.
        const float edges[] { 64.00001f, -64.5f, 100.0f, -200.0f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 0.0f };
        check (edges);

        EXPECT_EQ (differences, 0) << name << ": of " << tried;
    }
}

// The filter's tangent of pi f / rate, f a float cutoff from 20 Hz to just under half the rate,
// at the rates hosts run: every 61st float of the range by default, NIMBO_EVERY_FLOAT=1 all of them.
TEST (VectorMathTest, TanMatchesTheLibraryBitForBit)
{
    const auto step = std::getenv ("NIMBO_EVERY_FLOAT") != nullptr ? 1u : 61u;
    long differences = 0, tried = 0;
    const auto check = [&] (const double* x)
    {
        float got[4];
        VectorMath::tan (x, got, 4);
        for (int lane = 0; lane < 4; ++lane, ++tried)
        {
            const auto expected = (float) std::tan (x[lane]);
            if (bitsOf (got[lane]) != bitsOf (expected) && ! (std::isnan (got[lane]) && std::isnan (expected)) && ++differences <= 5)
                ADD_FAILURE() << "tan " << x[lane] << " gave " << got[lane] << ", the library " << expected;
        }
    };

    for (const auto rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        double x[4];
        int filled = 0;
        for (auto b = (uint64_t) bitsOf (20.0f); b <= bitsOf ((float) (0.49 * rate)); b += step)
        {
            x[filled++] = floatOf ((uint32_t) b) * 3.141592653589793 / rate;
            if (filled == 4)
            {
                check (x);
                filled = 0;
            }
        }
    }

    // Outside the fast path's range: the library's answer all the same.
    const double edges[] { 0.0, -0.5, 1.5707963267948966, 3.0, std::numeric_limits<double>::quiet_NaN(), 1.0e-300,
                           0.7853981633974483, 1.5 };
    check (edges);
    check (edges + 4);

    EXPECT_EQ (differences, 0) << "of " << tried;
}
} // namespace
