#include "AudioMeasure.h"
#include "syn/Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using lum::syn::Oversampler;

namespace
{
constexpr int length = 8192;

// Level of a sine after going up and straight back down, measured on the second half.
double roundTripDb (double hz, double rate)
{
    std::vector<float> in (length), high (length * Oversampler::factor), out (length);
    for (int i = 0; i < length; ++i)
        in[(size_t) i] = (float) std::sin (2.0 * M_PI * hz * i / rate);

    Oversampler oversampler;
    oversampler.up (in.data(), high.data(), length);
    oversampler.down (high.data(), out.data(), length);
    return juce::Decibels::gainToDecibels (AudioMeasure::toneAmplitude (out.data(), length / 2, length, hz, rate));
}
} // namespace

TEST (Oversampler, AudioBandStaysFlatAndTheTopIsRemoved)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        for (const auto hz : { 50.0, 1000.0, 5000.0, 10000.0, 14000.0, 16000.0 })
            EXPECT_NEAR (roundTripDb (hz, rate), 0.0, 0.1) << hz << " Hz at " << rate;

        // Above 0.45 of the rate nothing may pass to intermodulate in the shaper or fold back.
        EXPECT_LT (roundTripDb (0.47 * rate, rate), -90.0) << rate;
    }
}

TEST (Oversampler, SettlesToExactSilence)
{
    Oversampler oversampler;
    std::vector<float> in (64, 0.5f), high (64 * Oversampler::factor), out (64);
    oversampler.up (in.data(), high.data(), 64);
    oversampler.down (high.data(), out.data(), 64);
    EXPECT_FALSE (oversampler.settle());

    std::fill (in.begin(), in.end(), 0.0f);
    for (int block = 0; block < 2000 && ! oversampler.settle(); ++block)
    {
        oversampler.up (in.data(), high.data(), 64);
        oversampler.down (high.data(), out.data(), 64);
    }
    EXPECT_TRUE (oversampler.settle());
    oversampler.up (in.data(), high.data(), 64);
    oversampler.down (high.data(), out.data(), 64);
    for (auto x : out)
        ASSERT_EQ (x, 0.0f);
}
