#include "syn/filters/Svf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using lum::syn::FilterMode;
using lum::syn::Svf;

namespace
{
constexpr auto lowPass = FilterMode::lowPass, bandPass = FilterMode::bandPass, highPass = FilterMode::highPass;

constexpr float qOfFullResonance = 24.5f;
constexpr float fullResonanceDamping = 1.0f / qOfFullResonance; // about 0.0408

Svf makeFilter (double sampleRate, float cutoffHz, float damping)
{
    Svf filter;
    filter.sampleRate = sampleRate;
    filter.setCoefficients (cutoffHz, damping);
    return filter;
}

// Steady-state gain for a sine at hz: the filter runs long enough for its ringing to die away,
// then output and input RMS are compared over a window that holds whole cycles of hz.
double sineGain (Svf filter, FilterMode mode, double hz, int windowSamples, double settleSeconds = 2.0)
{
    const auto rate = filter.sampleRate;
    const auto settle = (long) (settleSeconds * rate / windowSamples + 1) * windowSamples;
    double sumIn = 0.0, sumOut = 0.0;

    for (long n = 0; n < settle + windowSamples; ++n)
    {
        const auto x = (float) std::sin (2.0 * M_PI * hz * (double) n / rate);
        const auto y = filter.processMode (x, mode);

        if (n >= settle)
        {
            sumIn += (double) x * x;
            sumOut += (double) y * y;
        }
    }

    return std::sqrt (sumOut / sumIn);
}

// The analogue prototype, H(s) = 1, s or s * s over s * s + k * s + 1, at the frequency the
// trapezoidal integration maps hz to.
double prototypeGain (FilterMode mode, double hz, double cutoffHz, double damping, double rate)
{
    const std::complex<double> s (0.0, std::tan (M_PI * hz / rate) / std::tan (M_PI * cutoffHz / rate));
    const auto numerator = mode == lowPass ? std::complex<double> (1.0) : mode == bandPass ? s : s * s;
    return std::abs (numerator / (s * s + damping * s + 1.0));
}
} // namespace

TEST (Svf, DcPassesTheLowPassOnlyAtUnity)
{
    for (const auto mode : { lowPass, bandPass, highPass })
    {
        auto filter = makeFilter (44100.0, 1000.0f, 1.0f);
        float y = 0.0f;

        for (int n = 0; n < 44100; ++n)
            y = filter.processMode (0.7f, mode);

        EXPECT_NEAR (y, mode == lowPass ? 0.7f : 0.0f, 1.0e-5f) << "mode " << (int) mode;
    }
}

// Every output follows the analogue prototype, whose gain at the cutoff is Q: 0.5 without resonance
// (k = 2), 24.5 at full resonance (k about 0.0408); so does the gain the filter reports for drawing.
TEST (Svf, ResponseFollowsTheAnaloguePrototype)
{
    constexpr double rate = 44100.0, cutoff = 1000.0;
    constexpr int window = 4410; // whole cycles of every test frequency below

    for (const float damping : { 2.0f, fullResonanceDamping })
        for (const auto mode : { lowPass, bandPass, highPass })
            for (const double hz : { 100.0, 500.0, 1000.0, 2000.0, 10000.0 })
            {
                const auto filter = makeFilter (rate, (float) cutoff, damping);
                const auto expected = prototypeGain (mode, hz, cutoff, damping, rate);
                const auto measured = sineGain (filter, mode, hz, window);
                EXPECT_NEAR (measured, expected, 0.005 * expected)
                    << "k " << damping << ", mode " << (int) mode << ", " << hz << " Hz";
                // The response the editor draws is the one the samples get.
                EXPECT_NEAR (filter.magnitudeAt (hz, mode), measured, 0.005 * expected)
                    << "drawn, k " << damping << ", mode " << (int) mode << ", " << hz << " Hz";
            }
}

TEST (Svf, NoPeakWithoutResonance)
{
    const auto filter = makeFilter (44100.0, 1000.0f, 2.0f);
    double previous = 1.0;

    for (double hz = 50.0; hz < 20000.0; hz *= 1.5)
    {
        const auto gain = sineGain (filter, lowPass, hz, 44100, 0.2);
        EXPECT_LT (gain, previous) << hz << " Hz";
        previous = gain;
    }
}

// The cutoff lands where asked inside 20 Hz to 0.49 times the rate and on the nearer edge outside:
// a fully resonant filter rings at Q times the input exactly at its effective cutoff.
TEST (Svf, CutoffIsHeldBetweenTwentyHertzAndJustUnderHalfTheRate)
{
    struct Case
    {
        double rate;
        float askedHz;
        double effectiveHz;
        int windowSamples; // whole cycles of effectiveHz
    };

    const Case cases[] = {
        { 44100.0, 20000.0f, 20000.0, 441 },
        { 32000.0, 20000.0f, 15680.0, 100 },
        { 44100.0, 5.0f, 20.0, 2205 },
    };

    for (const auto& c : cases)
    {
        const auto filter = makeFilter (c.rate, c.askedHz, fullResonanceDamping);
        EXPECT_NEAR (sineGain (filter, bandPass, c.effectiveHz, c.windowSamples, 5.0), qOfFullResonance, 0.01 * qOfFullResonance)
            << c.askedHz << " Hz at " << c.rate;
    }
}

TEST (Svf, FreshFilterPassesEverythingOnlyThroughTheHighPass)
{
    Svf filter;

    for (int n = 0; n < 64; ++n)
    {
        const auto x = std::sin (0.37f * (float) n);
        const auto out = filter.process (x);
        EXPECT_EQ (out.lp, 0.0f);
        EXPECT_EQ (out.bp, 0.0f);
        EXPECT_EQ (filter.processMode (x, highPass), x);
    }
}

TEST (Svf, UnknownModesGiveTheLowPass)
{
    for (const int mode : { -1, 3, 7 })
    {
        auto reference = makeFilter (44100.0, 800.0f, 0.5f);
        auto filter = reference;

        for (int n = 0; n < 256; ++n)
        {
            const auto x = std::sin (0.21f * (float) n);
            ASSERT_EQ (filter.processMode (x, static_cast<FilterMode> (mode)), reference.processMode (x, lowPass)) << "mode " << mode;
        }
    }
}

TEST (Svf, ResetSilencesARingingFilter)
{
    auto filter = makeFilter (44100.0, 1000.0f, fullResonanceDamping);

    for (int n = 0; n < 1000; ++n)
        filter.process (n == 0 ? 1.0f : 0.0f);

    filter.reset();
    const auto out = filter.process (0.0f);
    EXPECT_EQ (out.lp, 0.0f);
    EXPECT_EQ (out.bp, 0.0f);
}
