#include "AudioMeasure.h"
#include "syn/filters/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using lum::syn::Biquad;
using lum::syn::BiquadCoefficients;

namespace
{
constexpr double rate = 48000.0;

double decibels (double gain) { return 20.0 * std::log10 (gain); }

// The steady gain of a sine run through the filter: the tone's amplitude in the second half second,
// read by a single-bin transform (a sampled peak misses the crest of a high tone).
double measuredGain (const BiquadCoefficients& c, double hz)
{
    Biquad filter;
    std::vector<float> out ((size_t) rate);
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = filter.process (c, (float) std::sin (2.0 * M_PI * hz * (double) n / rate));
    return AudioMeasure::toneAmplitude (out.data(), (int) rate / 2, (int) rate, hz, rate);
}
} // namespace

// The cookbook's landmarks: a bell reaches its gain at its centre, a shelf is at half its gain at its
// corner and at its full gain far past it, and each is flat far on the other side.
TEST (Biquad, MagnitudeMeetsTheCookbooksLandmarksAndWhatASineMeets)
{
    const struct
    {
        BiquadCoefficients c;
        double hz, expectedDb;
    } cases[] = {
        { BiquadCoefficients::peak (rate, 1000.0, 0.7, 12.0), 1000.0, 12.0 },
        { BiquadCoefficients::peak (rate, 1000.0, 4.0, -9.0), 1000.0, -9.0 },
        { BiquadCoefficients::peak (rate, 1000.0, 4.0, 12.0), 10000.0, 0.0 },
        { BiquadCoefficients::lowShelf (rate, 200.0, 12.0), 200.0, 6.0 },
        { BiquadCoefficients::lowShelf (rate, 200.0, 12.0), 10.0, 12.0 },
        { BiquadCoefficients::lowShelf (rate, 200.0, -12.0), 15000.0, 0.0 },
        { BiquadCoefficients::highShelf (rate, 4000.0, -12.0), 4000.0, -6.0 },
        { BiquadCoefficients::highShelf (rate, 4000.0, 12.0), 30.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto db = decibels (c.c.magnitudeAt (rate, c.hz));
        EXPECT_NEAR (db, c.expectedDb, 0.1) << c.hz << " Hz, case " << (&c - cases);
        EXPECT_NEAR (db, decibels (measuredGain (c.c, c.hz)), 0.05) << c.hz << " Hz, case " << (&c - cases);
    }
}
