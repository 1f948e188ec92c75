#include "Spectrum.h"
#include "syn/oscillators/WavetableOsc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using lum::syn::WavetableOsc;
using lum::syn::WavetableSet;

namespace
{
constexpr double rate = 44100.0;

std::vector<float> render (double hz, float morph, int numSamples)
{
    WavetableOsc osc;
    osc.increment = hz / rate;
    osc.morph = morph;

    std::vector<float> out ((size_t) numSamples);

    for (auto& s : out)
        s = osc.next();

    return out;
}

int upwardZeroCrossings (const std::vector<float>& signal)
{
    int count = 0;

    for (size_t n = 1; n < signal.size(); ++n)
        if (signal[n - 1] < 0.0f && signal[n] >= 0.0f)
            ++count;

    return count;
}

double midiHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }
} // namespace

TEST (WavetableOsc, LevelEdges)
{
    struct Case
    {
        double increment;
        int level;
    };

    const Case cases[] = {
        { 0.0, 0 }, { 0.0000005, 0 }, { 0.000001, 0 }, { 0.25, 7 }, { std::nextafter (0.25, 1.0), 8 }, { 0.3, 8 }, { 1.0, 8 }, { 2.5, 8 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WavetableSet::levelFor (c.increment), c.level) << c.increment;
}

// Across the whole range the chosen level keeps its highest harmonic at or below half the rate,
// and the level below would not: no aliasing, and no more dulling than needed.
TEST (WavetableOsc, LevelKeepsEveryHarmonicBelowHalfTheRateAndNoFewer)
{
    for (double increment = 0.001; increment < 0.5; increment *= 1.001)
    {
        const auto level = WavetableSet::levelFor (increment);
        const auto harmonics = 256 >> level;

        ASSERT_LE (harmonics * increment, 0.5) << increment;

        if (level > 0)
        {
            ASSERT_GT (2 * harmonics * increment, 0.5) << increment;
        }
    }
}

TEST (WavetableOsc, PlaysThePitchOfItsIncrementInEveryShape)
{
    for (const float morph : { 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f })
    {
        // Ten seconds of 440 Hz hold 4400 cycles; the crossing at the very start is not counted.
        EXPECT_EQ (upwardZeroCrossings (render (440.0, morph, 441000)), 4399) << "morph " << morph;
    }
}

TEST (WavetableOsc, MorphCrossFadesNeighbouringFrames)
{
    struct Case
    {
        float morph;
        int lowerFrame, upperFrame;
        float upperWeight;
    };

    const Case cases[] = {
        { 0.0f, 0, 1, 0.0f },  { 0.5f, 0, 1, 0.5f }, { 1.0f, 1, 2, 0.0f },  { 1.5f, 1, 2, 0.5f },
        { 2.0f, 2, 3, 0.0f },  { 2.5f, 2, 3, 0.5f }, { 2.75f, 2, 3, 0.75f }, { 3.0f, 3, 3, 0.0f },
    };

    // Four table samples per step lands every read on a stored sample of the full-band level.
    constexpr int step = 4;

    for (const auto& c : cases)
    {
        WavetableOsc osc;
        osc.increment = (double) step / WavetableSet::tableSize;
        osc.morph = c.morph;
        const auto* lower = WavetableSet::instance().table (c.lowerFrame, 0);
        const auto* upper = WavetableSet::instance().table (c.upperFrame, 0);

        for (int n = 0; n < WavetableSet::tableSize; n += step)
        {
            const auto expected = (1.0f - c.upperWeight) * lower[n] + c.upperWeight * upper[n];
            ASSERT_NEAR (osc.next(), expected, 1.0e-6f) << "morph " << c.morph << ", sample " << n;
        }
    }
}

TEST (WavetableOsc, ReadsBetweenSamplesLinearlyAcrossTheEndOfTheTable)
{
    const auto* saw = WavetableSet::instance().table (2, 0);
    constexpr auto last = WavetableSet::tableSize - 1;

    WavetableOsc osc;
    osc.phase = (last + 0.25) / WavetableSet::tableSize;
    osc.increment = 0.5 / WavetableSet::tableSize;

    EXPECT_NEAR (osc.next(), 0.75f * saw[last] + 0.25f * saw[0], 1.0e-6f);
    EXPECT_NEAR (osc.next(), 0.25f * saw[last] + 0.75f * saw[0], 1.0e-6f);
    EXPECT_NEAR (osc.next(), 0.75f * saw[0] + 0.25f * saw[1], 1.0e-6f);
}

// Sawtooth and square are the shapes richest in harmonics. They are checked on the keyboard's
// octaves, the top keys, and just under the highest pitch of every level, where its top harmonic
// nearly reaches half the rate and reading between table samples errs most. (Exactly at those
// pitches the rate is a whole multiple of the pitch and every error would hide under a harmonic.)
TEST (WavetableOsc, SawtoothAndSquareStayBandLimitedAcrossTheKeyboard)
{
    std::vector<double> notes;

    for (int note = 21; note <= 117; note += 12)
        notes.push_back (midiHz (note));

    for (int note = 120; note <= 127; ++note)
        notes.push_back (midiHz (note));

    for (int level = 0; level < WavetableSet::numLevels - 1; ++level)
        notes.push_back (0.995 * 0.5 * rate / (256 >> level));

    for (const float morph : { 2.0f, 3.0f })
        for (const auto hz : notes)
            EXPECT_LT (Spectrum::loudestBetweenHarmonicsDb (render (hz, morph, 1 << 16), hz, rate), -70.0)
                << (morph == 2.0f ? "sawtooth " : "square ") << hz << " Hz";
}

// An oscillator transposed far above a high key runs at more than a cycle per sample. The phase
// must stay within one cycle however long the note is held, so that it keeps reading the right
// table positions instead of growing until the table index overflows (after about 2.1 million
// samples at this increment).
TEST (WavetableOsc, PhaseStaysWithinOneCycleAtIncrementsAboveOne)
{
    constexpr int stepSamples = 1023; // in table samples, beyond the whole cycle of each step
    const auto* sine = WavetableSet::instance().table (0, WavetableSet::numLevels - 1);

    WavetableOsc osc;
    osc.morph = 0.0f;
    osc.increment = 1.0 + (double) stepSamples / WavetableSet::tableSize;

    for (int n = 0; n < 3'000'000; ++n)
    {
        const auto expected = sine[(int) (((long long) n * stepSamples) % WavetableSet::tableSize)];
        ASSERT_EQ (osc.next(), expected) << "sample " << n;
        ASSERT_GE (osc.phase, 0.0) << "sample " << n;
        ASSERT_LT (osc.phase, 1.0) << "sample " << n;
    }
}
