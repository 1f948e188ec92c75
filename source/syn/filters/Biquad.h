#pragma once

namespace lum::syn
{
// A second-order section's coefficients, normalised so a0 = 1, designed after Robert
// Bristow-Johnson's audio EQ cookbook. Shelves use slope 1: the steepest with no bump.
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    static BiquadCoefficients lowShelf (double sampleRate, double hz, double gainDb) noexcept;
    static BiquadCoefficients peak (double sampleRate, double hz, double q, double gainDb) noexcept;
    static BiquadCoefficients highShelf (double sampleRate, double hz, double gainDb) noexcept;

    // The gain a sine of this frequency meets, as a factor: the transfer function on the unit circle.
    double magnitudeAt (double sampleRate, double hz) const noexcept;
};

// One channel's memory, in transposed direct form II: two states, and well behaved when the
// coefficients change under it.
struct Biquad
{
    float s1 = 0.0f, s2 = 0.0f;

    float process (const BiquadCoefficients& c, float x) noexcept
    {
        const auto y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void reset() noexcept { s1 = s2 = 0.0f; }
};
} // namespace lum::syn
