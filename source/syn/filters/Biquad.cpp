/*
 * Designs low-shelf, peaking and high-shelf sections from the cookbook formulas in double
 * precision, sharing the common terms through designAt. Every coefficient is divided by a0 before
 * it is rounded to float. magnitudeAt evaluates the normalised transfer function at one frequency.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace lum::syn
{
namespace
{
struct Design
{
    double a, cosine, alpha;
};

// The cookbook's common terms; the frequency is held below Nyquist, where the design breaks down.
Design designAt (double sampleRate, double hz, double q, double gainDb) noexcept
{
    // Clamped to between 1 Hz and 0.49 of the sample rate, so w stays inside (0, pi).
    const auto w = 2.0 * 3.141592653589793 * std::clamp (hz, 1.0, 0.49 * sampleRate) / sampleRate;
    // A is 10^(gain/40), the square root of the linear gain: +12 dB gives about 2. At 0 dB A is 1,
    // and every design then has equal numerator and denominator and passes the signal unchanged.
    return { std::pow (10.0, gainDb / 40.0), std::cos (w), std::sin (w) / (2.0 * q) };
}

BiquadCoefficients normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    // a0 is not kept: Biquad::process takes it to be 1.
    return { (float) (b0 / a0), (float) (b1 / a0), (float) (b2 / a0), (float) (a1 / a0), (float) (a2 / a0) };
}

constexpr double shelfQ = 0.70710678118654752; // slope 1
} // namespace

BiquadCoefficients BiquadCoefficients::lowShelf (double sampleRate, double hz, double gainDb) noexcept
{
    const auto [a, c, alpha] = designAt (sampleRate, hz, shelfQ, gainDb);
    const auto root = 2.0 * std::sqrt (a) * alpha;
    return normalised (a * ((a + 1.0) - (a - 1.0) * c + root),
                       2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                       a * ((a + 1.0) - (a - 1.0) * c - root),
                       (a + 1.0) + (a - 1.0) * c + root,
                       -2.0 * ((a - 1.0) + (a + 1.0) * c),
                       (a + 1.0) + (a - 1.0) * c - root);
}

BiquadCoefficients BiquadCoefficients::peak (double sampleRate, double hz, double q, double gainDb) noexcept
{
    const auto [a, c, alpha] = designAt (sampleRate, hz, q, gainDb);
    return normalised (1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a);
}

BiquadCoefficients BiquadCoefficients::highShelf (double sampleRate, double hz, double gainDb) noexcept
{
    const auto [a, c, alpha] = designAt (sampleRate, hz, shelfQ, gainDb);
    const auto root = 2.0 * std::sqrt (a) * alpha;
    return normalised (a * ((a + 1.0) + (a - 1.0) * c + root),
                       -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                       a * ((a + 1.0) + (a - 1.0) * c - root),
                       (a + 1.0) - (a - 1.0) * c + root,
                       2.0 * ((a - 1.0) - (a + 1.0) * c),
                       (a + 1.0) - (a - 1.0) * c - root);
}

double BiquadCoefficients::magnitudeAt (double sampleRate, double hz) const noexcept
{
    // z is e^(jw), and the numerator and denominator are both multiplied by z squared. The ratio
    // therefore equals the usual form in z^-1.
    const auto z = std::polar (1.0, 2.0 * 3.141592653589793 * hz / sampleRate);
    const auto zz = z * z;
    return std::abs (((double) b0 * zz + (double) b1 * z + (double) b2) / (zz + (double) a1 * z + (double) a2));
}
} // namespace lum::syn
