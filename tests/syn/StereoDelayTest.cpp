#include "EffectRig.h"

#include "syn/effects/NoteLength.h"
#include "syn/effects/StereoDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lum::syn;

namespace
{
// Where the loudest sample of a channel lies between two positions.
int loudestAt (const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    int best = start;
    for (int i = start; i < end; ++i)
        if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, best)))
            best = i;
    return best;
}

StereoDelay::Settings openTone (float timeMs, float feedback, bool pingPong)
{
    return { timeMs, feedback, StereoDelay::Settings::lowCutRange.min, StereoDelay::Settings::highCutRange.max, 1.0f, pingPong };
}
} // namespace

TEST (StereoDelay, NoteLengthsAtATempo)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        NoteDivision division;
        NoteFeel feel;
        double bpm, expectedMs;
    } cases[] = {
        { NoteDivision::quarter, NoteFeel::plain, 120.0, 500.0 },     { NoteDivision::eighth, NoteFeel::dotted, 120.0, 375.0 },
        { NoteDivision::quarter, NoteFeel::triplet, 90.0, 444.444 },  { NoteDivision::thirtySecond, NoteFeel::plain, 140.0, 53.571 },
        { NoteDivision::whole, NoteFeel::plain, 60.0, 4000.0 },       { NoteDivision::sixteenth, NoteFeel::triplet, 150.0, 66.667 },
        { NoteDivision::half, NoteFeel::dotted, 0.0, 1500.0 },        { NoteDivision::quarter, NoteFeel::plain, nan, 500.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (noteMilliseconds (c.division, c.feel, c.bpm), c.expectedMs, 1e-3) << c.bpm << " bpm";
}

// An impulse's echoes land exactly on the sample the time names, the nearest (a half rounds up), at
// every rate, free or synced; each is the feedback times the last. Straight, both sides repeat
// together; ping-pong, the sum goes left first and every repeat crosses over.
TEST (StereoDelay, EchoesLandOnTheSampleAndCrossInPingPong)
{
    const struct
    {
        double timeMs, rate;
        int expected; // samples to the first echo
    } cases[] = {
        { 10.0, 44100.0, 441 },
        { 375.0, 44100.0, 16538 }, // 16537.5
        { 1000.0, 96000.0, 96000 },
        { 2000.0, 48000.0, 96000 },
        { noteMilliseconds (NoteDivision::quarter, NoteFeel::plain, 120.0), 44100.0, 22050 },
        { noteMilliseconds (NoteDivision::eighth, NoteFeel::dotted, 97.0), 48000.0, 22268 },   // 22268.04
        { noteMilliseconds (NoteDivision::quarter, NoteFeel::triplet, 97.0), 96000.0, 39588 }, // 39587.63
        { noteMilliseconds (NoteDivision::sixteenth, NoteFeel::plain, 97.0), 44100.0, 6820 },  // 6819.59
        { noteMilliseconds (NoteDivision::quarter, NoteFeel::plain, 97.0), 48000.0, 29691 },   // 29690.72
    };
    for (const auto& c : cases)
    {
        for (const auto pingPong : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.timeMs << " ms at " << c.rate << " Hz, ping-pong " << pingPong);
            auto delay = EffectRig::prepared<StereoDelay> (c.rate);
            // Long enough for the search around the third echo, which reaches half a time past it.
            auto buffer = EffectRig::impulse (3.6 * c.timeMs / 1000.0 + 0.1, 1.0f, 1.0f, c.rate);
            EffectRig::run (delay, buffer, openTone ((float) c.timeMs, 0.5f, pingPong));

            const auto time = c.expected;
            const auto echoAt = [&] (int channel, int n) { return loudestAt (buffer, channel, n * time - time / 2, n * time + time / 2); };
            // An echo's level is its samples' sum: the high cut spreads a click over a few samples, more at 96 kHz.
            const auto level = [&] (int channel, int n)
            {
                double sum = 0.0;
                for (int i = echoAt (channel, n) - 16; i < echoAt (channel, n) + 16; ++i)
                    sum += buffer.getSample (channel, i);
                return std::abs (sum);
            };
            // Straight: echoes 1 and 2 on both sides. Ping-pong: 1 and 3 on the left, 2 on the right.
            const int first[2] = { 1, pingPong ? 2 : 1 }, second[2] = { pingPong ? 3 : 2, 2 };
            for (int channel = 0; channel < 2; ++channel)
            {
                EXPECT_EQ (echoAt (channel, first[channel]), first[channel] * time) << "channel " << channel;
                EXPECT_EQ (echoAt (channel, second[channel]), second[channel] * time) << "channel " << channel;
            }
            const auto ratio = level (0, second[0]) / level (0, first[0]);
            EXPECT_GT (ratio, pingPong ? 0.2 : 0.4);
            EXPECT_LE (ratio, pingPong ? 0.25 : 0.5);
            if (pingPong)
            {
                EXPECT_LT (level (1, 1), 1e-4f) << "the first echo is the left's alone";
            }
        }
    }
}

// Full feedback with the widest tone and a loud input for half a minute: the soft limit holds it.
TEST (StereoDelay, FullFeedbackStaysBelowFullScale)
{
    for (const auto pingPong : { false, true })
    {
        for (const auto timeMs : { 1.0f, 100.0f })
        {
            auto delay = EffectRig::prepared<StereoDelay>();
            auto buffer = EffectRig::noise (30.0, 30.0, 1.0f, 5);
            for (int i = 0; i < buffer.getNumSamples(); i += 4)
                buffer.setSample (0, i, 1.0f); // a loud, steady buzz under the noise
            EffectRig::run (delay, buffer, openTone (timeMs, 1.0f, pingPong));
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
            EXPECT_LE (buffer.getMagnitude (0, buffer.getNumSamples()), 1.0f) << timeMs << " ms, ping-pong " << pingPong;
        }
    }
}

// A new time is reached by gliding: an impulse sent once the glide is over echoes on the new time's sample.
TEST (StereoDelay, ANewTimeIsReachedByGliding)
{
    auto delay = EffectRig::prepared<StereoDelay>();
    auto buffer = EffectRig::impulse (2.5);
    const auto second = EffectRig::samples (1.5);
    buffer.setSample (0, second, 1.0f);
    const auto changeAt = EffectRig::samples (0.3);
    for (int start = 0; start < buffer.getNumSamples(); start += EffectRig::block)
    {
        const auto settings = openTone (start < changeAt ? 200.0f : 500.0f, 0.0f, false);
        const auto length = juce::jmin (EffectRig::block, buffer.getNumSamples() - start);
        delay.process (buffer.getWritePointer (0, start), buffer.getWritePointer (1, start), length, settings);
    }
    EXPECT_EQ (loudestAt (buffer, 0, EffectRig::samples (0.1), EffectRig::samples (0.3)), EffectRig::samples (0.2));
    EXPECT_EQ (loudestAt (buffer, 0, second + EffectRig::samples (0.3), buffer.getNumSamples()), second + EffectRig::samples (0.5));
}
