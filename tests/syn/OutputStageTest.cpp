#include "syn/effects/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>

using lum::syn::OutputStage;

namespace
{
constexpr double rate = 44100.0;
constexpr double bias = (double) OutputStage::outputBias;

// The drive written out directly in double precision: the mean of tanh between successive driven
// inputs, minus the rest level, scaled back by 1 / tanh(k).
struct ReferenceShaper
{
    double previous = bias, previousLogCosh = std::log (std::cosh (bias));

    float next (float x, float k)
    {
        const auto u = (double) x * k + bias;
        const auto logCosh = std::log (std::cosh (u));
        const auto y = std::abs (u - previous) < 1e-6 ? std::tanh ((previous + u) * 0.5)
                                                      : (logCosh - previousLogCosh) / (u - previous);
        previous = u;
        previousLogCosh = logCosh;
        return (float) (1.0 / std::tanh ((double) k)) * (float) (y - std::tanh (bias));
    }
};

juce::AudioBuffer<float> noise (int channels, int numSamples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);
    return buffer;
}

// Prepared on the given settings: no ramp left to run.
OutputStage settledStage (float drive, float volumeDb)
{
    OutputStage stage;
    stage.prepare (rate, 512, drive, volumeDb);
    return stage;
}
} // namespace

TEST (OutputStage, SilenceIsExactlyZeroFromTheFirstSample)
{
    for (const auto drive : { 0.0f, 0.2f, 1.0f })
    {
        OutputStage stage;
        stage.prepare (rate, 512, 0.5f, 0.0f);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        stage.process (buffer, 2, drive, 0.0f);
        EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f) << drive;
    }
}

TEST (OutputStage, DriveMatchesTheDirectFormula)
{
    for (const auto drive : { 0.0f, 0.2f, 0.5f, 1.0f })
    {
        auto stage = settledStage (drive, 0.0f);
        auto buffer = noise (2, 2048, 7);
        // Runs of equal samples take the midpoint form.
        for (int i = 100; i < 140; ++i)
            buffer.setSample (0, i, 0.25f);
        const auto input = buffer;
        stage.process (buffer, 2, drive, 0.0f);

        const auto k = 1.0f + 23.0f * ((drive * 100.0f) / 100.0f);
        for (int c = 0; c < 2; ++c)
        {
            ReferenceShaper reference;
            for (int i = 0; i < 2048; ++i)
                ASSERT_NEAR (buffer.getSample (c, i), reference.next (input.getSample (c, i), k), 1e-6f) << drive << " " << i;
        }
    }
}

TEST (OutputStage, SmallSignalGainAndAsymmetricLimits)
{
    const struct { float drive; float input; float expected; } cases[] = {
        { 0.0f, 1e-3f, 1.20e-3f },  // k = 1: gain (1 - tanh^2 0.3) / tanh 1
        { 1.0f, 1e-3f, 21.96e-3f }, // k = 24
        { 1.0f, 50.0f, 0.709f },    // large positive inputs saturate at (1 - tanh 0.3) / tanh k
        { 1.0f, -50.0f, -1.291f },
        { 1.0f, 1e6f, 0.709f },     // far beyond where cosh overflows: still finite
    };
    for (const auto& c : cases)
    {
        auto stage = settledStage (c.drive, 0.0f);
        juce::AudioBuffer<float> buffer (1, 64);
        for (int i = 0; i < 64; ++i)
            buffer.setSample (0, i, c.input);
        stage.process (buffer, 1, c.drive, 0.0f);
        EXPECT_NEAR (buffer.getSample (0, 63), c.expected, std::abs (c.expected) * 0.01f) << c.drive << " " << c.input;
    }
}

TEST (OutputStage, DriveRampRunsThroughTheChannelsInTurn)
{
    auto stage = settledStage (0.0f, 0.0f);
    auto buffer = noise (2, 256, 3);
    const auto input = buffer;
    stage.process (buffer, 2, 1.0f, 0.0f);

    // The same ramp, drawn for the left channel's samples and then continued for the right's.
    juce::SmoothedValue<float> ramp (1.0f);
    ramp.reset (rate, OutputStage::rampSeconds);
    ramp.setTargetValue (24.0f);
    for (int c = 0; c < 2; ++c)
    {
        ReferenceShaper reference;
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR (buffer.getSample (c, i), reference.next (input.getSample (c, i), ramp.getNextValue()), 1e-6f) << c << " " << i;
    }
}

TEST (OutputStage, VolumeRampIsPerFrameAndReachesItsTarget)
{
    auto stage = settledStage (0.2f, 0.0f);
    juce::AudioBuffer<float> buffer (2, 2048);
    buffer.clear();
    for (int i = 0; i < 2048; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, std::sin ((float) i * 0.05f) * 0.3f);
    auto reference = buffer;
    stage.process (buffer, 2, 0.2f, -60.0f);
    auto unchanged = settledStage (0.2f, 0.0f);
    unchanged.process (reference, 2, 0.2f, 0.0f);

    const auto rampLength = (int) std::floor (OutputStage::rampSeconds * rate); // 882 steps
    for (int i = 1; i < 2048; ++i)
    {
        if (std::abs (reference.getSample (0, i)) < 1e-3f)
            continue;
        const auto gainLeft = buffer.getSample (0, i) / reference.getSample (0, i);
        const auto gainRight = buffer.getSample (1, i) / reference.getSample (1, i);
        ASSERT_NEAR (gainLeft, gainRight, 1e-5f) << i;
        if (i >= rampLength - 1)
            ASSERT_NEAR (gainLeft, 0.001f, 1e-6f) << i; // -60 dB is the quietest, never 0
        else
            ASSERT_GT (gainLeft, 0.001f) << i;
    }
}

TEST (OutputStage, ExtraChannelsAreDrivenButNotScaledAndMonoUsesTheFirstSlot)
{
    auto stage = settledStage (0.2f, -20.0f);
    auto buffer = noise (3, 256, 11);
    const auto input = buffer;
    stage.process (buffer, 2, 0.2f, -20.0f);

    // Channels 1 and 2 share the second slot: channel 2 continues from channel 1's last input.
    ReferenceShaper second;
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (buffer.getSample (1, i), second.next (input.getSample (1, i), 5.6f) * 0.1f, 1e-6f) << i;
    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (buffer.getSample (2, i), second.next (input.getSample (2, i), 5.6f), 1e-5f) << i;

    // A mono block leaves the second slot at rest: the next stereo block's silent right channel is 0.
    auto fresh = settledStage (0.2f, 0.0f);
    auto mono = noise (1, 256, 5);
    fresh.process (mono, 1, 0.2f, 0.0f);
    juce::AudioBuffer<float> stereo (2, 64);
    stereo.clear();
    fresh.process (stereo, 2, 0.2f, 0.0f);
    EXPECT_NE (stereo.getSample (0, 0), 0.0f); // slot 0 remembers the last mono input
    EXPECT_EQ (stereo.getSample (1, 0), 0.0f);
}

// A mode change mid-note is a crossfade: no step in the output larger than the note itself makes.
TEST (OutputStage, ChangingQualityDoesNotClick)
{
    constexpr int block = 256;
    auto stage = settledStage (0.3f, 0.0f);
    juce::AudioBuffer<float> buffer (2, block);
    float largestStep = 0.0f, steadyStep = 0.0f, previous = 0.0f;
    int n = 0;
    for (int b = 0; b < 120; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample (c, i, 0.5f * (float) std::sin (2.0 * M_PI * 3000.0 * (n + i) / rate));
        n += block;
        stage.setQuality ((b / 20) % 2 == 1 ? OutputStage::Quality::high : OutputStage::Quality::standard);
        stage.process (buffer, 2, 0.3f, 0.0f);
        for (int i = 0; i < block; ++i)
        {
            const auto step = std::abs (buffer.getSample (0, i) - previous);
            previous = buffer.getSample (0, i);
            if (b % 20 == 15) // well away from every change
                steadyStep = std::max (steadyStep, step);
            else if (b > 0)
                largestStep = std::max (largestStep, step);
        }
    }
    EXPECT_GT (steadyStep, 0.1f);
    EXPECT_LT (largestStep, steadyStep * 1.05f);
}
