#include "syn/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace lum::syn;

double libmLogCosh (double u)
{
    const auto a = std::abs (u);
    return a + std::log1p (std::exp (-2.0 * a)) - 0.69314718055994530942;
}

// The drive's slope is a difference of two of these, so the error is measured against the sum's
// largest term, |u| + ln 2, where the libm form also rounds.
TEST (VectorMathTest, LogCoshStaysWithinAFewUlpsOfLibm)
{
    double worst = 0.0;
    for (int n = -2'000'000; n <= 2'000'000; ++n)
    {
        const auto u = n * 2.0e-5 + 1.0e-7 * std::sin (n);
        const auto ulp = std::nextafter (std::abs (u) + 0.7, 1.0e300) - (std::abs (u) + 0.7);
        worst = std::max (worst, std::abs (VectorMath::logCosh (u) - libmLogCosh (u)) / ulp);
    }
    EXPECT_LE (worst, 4.0) << "worst: " << worst << " ulps";
    EXPECT_EQ (VectorMath::logCosh (800.0), libmLogCosh (800.0)); // far past where cosh overflows
}
} // namespace
