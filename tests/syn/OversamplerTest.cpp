/*
 * Tests the oversampler's up and down filters in three ways. A round trip must keep audio-band
 * sines at their level and remove those near Nyquist. A channel fed zeros must reach a state where
 * settle reports true and the output is exactly zero. The static paired up and down must give
 * bit-identical results to two separate instances. Each Oversampler keeps filter memory between
 * calls, so every run uses its own instances.
 */
#include "AudioMeasure.h"
#include "syn/filters/Oversampler.h"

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
    // high holds factor samples per input sample; the sine has amplitude 1, so its measured
    // amplitude converts straight to decibels relative to the input.
    std::vector<float> in (length), high (length * Oversampler::factor), out (length);
    for (int i = 0; i < length; ++i)
        in[(size_t) i] = (float) std::sin (2.0 * M_PI * hz * i / rate);

    Oversampler oversampler;
    oversampler.up (in.data(), high.data(), length);
    oversampler.down (high.data(), out.data(), length);
    // Measuring from sample 4096 on leaves out the filters' start-up from rest.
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
    // After a block of constant 0.5 the filters still hold signal, so settle must report false.
    EXPECT_FALSE (oversampler.settle());

    std::fill (in.begin(), in.end(), 0.0f);
    // settle is polled before each zero block, allowing at most 2000 blocks of 64, or 128000
    // samples.
    for (int block = 0; block < 2000 && ! oversampler.settle(); ++block)
    {
        oversampler.up (in.data(), high.data(), 64);
        oversampler.down (high.data(), out.data(), 64);
    }
    EXPECT_TRUE (oversampler.settle());
    // One more block after settle reports true must come out exactly zero, not merely small.
    oversampler.up (in.data(), high.data(), 64);
    oversampler.down (high.data(), out.data(), 64);
    for (auto x : out)
        ASSERT_EQ (x, 0.0f);
}

// Two channels side by side come out exactly as each does alone, over blocks that carry the filters'
// memory from one to the next.
TEST (Oversampler, ChannelsSideBySideMatchEachAloneToTheBit)
{
    constexpr int block = 100, blocks = 8, total = block * blocks;
    std::vector<float> left (total), right (total);
    for (int i = 0; i < total; ++i)
    {
        left[(size_t) i] = (float) (0.8 * std::sin (i * 0.37) + 0.1 * std::sin (i * 2.9));
        // The right channel is zero for its first 300 samples, three blocks, then becomes a sine
        // whose phase grows with i squared, so its frequency rises.
        right[(size_t) i] = i < 300 ? 0.0f : (float) (0.6 * std::sin (i * 0.011 * i / total));
    }

    Oversampler aloneLeft, aloneRight, pairLeft, pairRight;
    // One high buffer serves both single runs, since each finishes its up, bend and down before
    // the next begins.
    std::vector<float> high (block * Oversampler::factor), highLeft (high.size()), highRight (high.size());
    std::vector<float> outLeft (block), outRight (block), pairedLeft (block), pairedRight (block);
    for (int b = 0; b < blocks; ++b)
    {
        const auto* inLeft = left.data() + b * block;
        const auto* inRight = right.data() + b * block;
        // A nonlinearity between the two ways, as the shaper has.
        const auto bend = [] (std::vector<float>& samples)
        {
            for (auto& x : samples)
                x = std::tanh (3.0f * x);
        };
        aloneLeft.up (inLeft, high.data(), block);
        bend (high);
        aloneLeft.down (high.data(), outLeft.data(), block);
        aloneRight.up (inRight, high.data(), block);
        bend (high);
        aloneRight.down (high.data(), outRight.data(), block);

        const float* const ins[2] = { inLeft, inRight };
        float* const highs[2] = { highLeft.data(), highRight.data() };
        // The static forms take arrays of two channel pointers and drive pairLeft and pairRight
        // together.
        Oversampler::up (pairLeft, pairRight, ins, highs, block);
        bend (highLeft);
        bend (highRight);
        const float* const bent[2] = { highLeft.data(), highRight.data() };
        float* const outs[2] = { pairedLeft.data(), pairedRight.data() };
        Oversampler::down (pairLeft, pairRight, bent, outs, block);

        for (int i = 0; i < block; ++i)
        {
            // ASSERT_EQ compares floats exactly, so any rounding difference between the paired and
            // single paths fails.
            ASSERT_EQ (pairedLeft[(size_t) i], outLeft[(size_t) i]) << "block " << b << ", sample " << i;
            ASSERT_EQ (pairedRight[(size_t) i], outRight[(size_t) i]) << "block " << b << ", sample " << i;
        }
    }
    // outRight holds the last block's single-run output, so this confirms the rising sine is still
    // at a measurable level at the end.
    EXPECT_GT (std::abs (outRight.back()), 0.01f); // the right channel is not silence by then
}
