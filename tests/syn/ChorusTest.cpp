#include "AudioMeasure.h"
#include "EffectRig.h"

#include "syn/effects/Chorus.h"

#include <gtest/gtest.h>

#include <cmath>

using lum::syn::Chorus;

namespace
{
struct Swing
{
    double highestCents, lowestCents, highestAtSeconds;
};

// The pitch of a 1 kHz tone, read every 5 ms over 10 ms, from 0.5 s to 2.5 s: how far it swings and
// when it is highest.
Swing swingOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    Swing swing { -1e9, 1e9, 0.0 };
    const auto window = EffectRig::samples (0.01), hop = EffectRig::samples (0.005);
    for (int start = EffectRig::samples (0.5); start + window < EffectRig::samples (2.5); start += hop)
    {
        const auto hz = AudioMeasure::zeroCrossingFrequency (buffer.getReadPointer (channel), start, start + window, EffectRig::rate);
        const auto cents = AudioMeasure::cents (1000.0, hz);
        if (cents > swing.highestCents)
            swing = { cents, swing.lowestCents, (start + window / 2) / EffectRig::rate };
        swing.lowestCents = std::min (swing.lowestCents, cents);
    }
    return swing;
}
} // namespace

// A swept delay bends the pitch by the rate at which the delay changes: at most 2 pi rate times the
// sweep, either way. The right channel's sweep runs a quarter cycle ahead of the left's.
TEST (Chorus, ClassicBendsThePitchAsItsSweepPredicts)
{
    const struct
    {
        float rateHz, depth;
    } cases[] = { { 1.0f, 1.0f }, { 2.0f, 0.5f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } };
    for (const auto& c : cases)
    {
        Chorus::Settings settings;
        settings.rateHz = c.rateHz;
        settings.depth = c.depth;
        settings.mix = 1.0f;
        auto chorus = EffectRig::prepared<Chorus>();
        auto buffer = EffectRig::sine (1000.0, 2.5);
        EffectRig::run (chorus, buffer, settings);

        const auto speed = 2.0 * juce::MathConstants<double>::pi * c.rateHz * Chorus::classicSweepMs / 1000.0 * c.depth;
        const auto up = 1200.0 * std::log2 (1.0 + speed), down = 1200.0 * std::log2 (1.0 - speed);
        const auto left = swingOf (buffer, 0), right = swingOf (buffer, 1);
        for (const auto& swing : { left, right })
        {
            EXPECT_NEAR (swing.highestCents, up, 0.1 * up + 0.3) << c.rateHz << " Hz, depth " << c.depth;
            EXPECT_NEAR (swing.lowestCents, down, 0.1 * -down + 0.3) << c.rateHz << " Hz, depth " << c.depth;
        }
        if (c.depth > 0.0f)
        {
            const auto period = 1.0 / c.rateHz;
            const auto lead = std::fmod (left.highestAtSeconds - right.highestAtSeconds + 2.0 * period, period);
            EXPECT_NEAR (lead, 0.25 * period, 0.01) << c.rateHz << " Hz";
        }
    }
}

// The ensemble's wet path is darkened like a bucket-brigade line; the classic one is not.
TEST (Chorus, EnsembleDarkensTheWetSoundAndClassicDoesNot)
{
    const struct
    {
        Chorus::Mode mode;
        double lowestDb, highestDb; // a 10 kHz tone's level against a 1 kHz tone's
    } cases[] = { { Chorus::Mode::classic, -1.0, 0.5 }, { Chorus::Mode::ensemble, -60.0, -6.0 } };
    for (const auto& c : cases)
    {
        Chorus::Settings settings;
        settings.mode = c.mode;
        settings.mix = 1.0f;
        double levels[2];
        for (int tone = 0; tone < 2; ++tone)
        {
            auto chorus = EffectRig::prepared<Chorus>();
            auto buffer = EffectRig::sine (tone == 0 ? 1000.0 : 10000.0, 3.0);
            EffectRig::run (chorus, buffer, settings);
            const auto from = EffectRig::samples (0.5);
            levels[tone] = buffer.getRMSLevel (0, from, buffer.getNumSamples() - from) + buffer.getRMSLevel (1, from, buffer.getNumSamples() - from);
        }
        const auto db = EffectRig::decibels (levels[1] / levels[0]);
        EXPECT_GT (db, c.lowestDb) << (int) c.mode;
        EXPECT_LT (db, c.highestDb) << (int) c.mode;
    }
}
