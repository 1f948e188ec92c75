/*
 * Puts each effect behind one wrapper so the tests below can drive all of them alike. everyEffect
 * builds a freshly prepared instance of each effect with three settings corners. runCorners feeds
 * a buffer through it in 512-sample blocks and asks a callback which corner each block gets. The
 * tests then read the processed buffer and the effect's isSilent flag. Each call to everyEffect
 * makes new effects, so a test that needs an untouched effect calls it again rather than reusing
 * one.
 */
#include "AllocationCounter.h"
#include "AudioMeasure.h"
#include "EffectRig.h"

#include "syn/effects/Chorus.h"
#include "syn/effects/Equaliser.h"
#include "syn/effects/Phaser.h"
#include "syn/effects/Reverb.h"
#include "syn/effects/StereoDelay.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <functional>
#include <memory>

using namespace lum::syn;

// What every effect promises alike: finite and bounded at its extremes, a tail that dies and then
// costs nothing, no allocation on the audio thread, and no click when a control jumps.
namespace
{
// The values index each effect's array of three settings, so their order must match the order
// fresh receives them: lowest, highest, then default-constructed settings as initial.
enum Corner
{
    lowest,
    highest,
    initial
};

// process and isSilent both capture the same shared effect, so every copy of this struct shares
// one effect and its state.
struct EffectUnderTest
{
    std::string name;
    std::function<void (float*, float*, int, Corner)> process;
    std::function<bool()> isSilent;
    float bound;           // the largest output noise of +-0.5 may give at any corner
    double quietBySeconds; // at the initial settings, after the input stops: below -90 dBFS from here on
    // The time after the input stops by which isSilent must report true, checked only at block
    // starts.
    double silentBySeconds;
};

// Moves the prepared effect into a shared_ptr so both lambdas reach one instance; the corners are
// copied into the process lambda and chosen by indexing with the Corner.
template <typename Effect>
EffectUnderTest fresh (std::string name, std::array<typename Effect::Settings, 3> corners, float bound, double quietBy, double silentBy)
{
    auto effect = std::make_shared<Effect> (EffectRig::prepared<Effect>());
    return { std::move (name),
             [effect, corners] (float* left, float* right, int numSamples, Corner corner) { effect->process (left, right, numSamples, corners[corner]); },
             [effect] { return effect->isSilent(); },
             bound,
             quietBy,
             silentBy };
}

std::vector<EffectUnderTest> everyEffect()
{
    Chorus::Settings chorusLow, chorusHigh;
    chorusLow.rateHz = Chorus::Settings::rateRange.min;
    chorusLow.depth = chorusLow.mix = 0.0f;
    chorusHigh.mode = Chorus::Mode::ensemble;
    chorusHigh.rateHz = Chorus::Settings::rateRange.max;
    chorusHigh.depth = chorusHigh.mix = 1.0f;

    Phaser::Settings phaserLow, phaserHigh;
    phaserLow.stages = Phaser::minStages;
    phaserLow.rateHz = Phaser::Settings::rateRange.min;
    phaserLow.depth = phaserLow.mix = 0.0f;
    phaserLow.feedback = Phaser::Settings::feedbackRange.min;
    phaserHigh.stages = Phaser::maxStages;
    phaserHigh.rateHz = Phaser::Settings::rateRange.max;
    phaserHigh.depth = phaserHigh.mix = 1.0f;
    phaserHigh.feedback = Phaser::Settings::feedbackRange.max;

    using DelayRanges = StereoDelay::Settings;
    // Positional aggregates, so the values must follow each Settings type's field order; ranged
    // fields take their range's min here and max below.
    const StereoDelay::Settings delayLow { DelayRanges::timeRange.min, 0.0f, DelayRanges::lowCutRange.min, DelayRanges::highCutRange.min, 0.0f, false };
    const StereoDelay::Settings delayHigh { DelayRanges::timeRange.max, 1.0f, DelayRanges::lowCutRange.max, DelayRanges::highCutRange.max, 1.0f, true };

    const Reverb::Settings reverbLow { 0.0f, Reverb::Settings::decayRange.min, 0.0f, 0.0f, 0.0f, 0.0f };
    const Reverb::Settings reverbHigh { 1.0f, Reverb::Settings::decayRange.max, 1.0f, Reverb::Settings::preDelayRange.max, 1.0f, 1.0f };

    using EqRanges = Equaliser::Settings;
    const Equaliser::Settings eqLow { -12.0f, EqRanges::lowHzRange.min, -12.0f, EqRanges::midHzRange.min, EqRanges::midQRange.min, -12.0f, EqRanges::highHzRange.min };
    const Equaliser::Settings eqHigh { 12.0f, EqRanges::lowHzRange.max, 12.0f, EqRanges::midHzRange.max, EqRanges::midQRange.max, 12.0f, EqRanges::highHzRange.max };

    // Each entry's numbers are bound, then the quiet and silent times: the delay, for one, must
    // sit below -90 dBFS 4.5 s after its input stops and report silent within 6.6 s.
    return { fresh<Chorus> ("chorus", { chorusLow, chorusHigh, {} }, 1.0f, 0.05, 0.1),
             fresh<Phaser> ("phaser", { phaserLow, phaserHigh, {} }, 3.0f, 0.05, 0.1),
             fresh<StereoDelay> ("delay", { delayLow, delayHigh, {} }, 1.0f, 4.5, 6.6),
             fresh<Reverb> ("reverb", { reverbLow, reverbHigh, {} }, 2.0f, 3.5, 4.0),
             fresh<Equaliser> ("equaliser", { eqLow, eqHigh, {} }, 4.0f, 0.02, 0.07) };
}

// Processes in blocks, the settings' corner chosen per block by its start in samples.
void runCorners (EffectUnderTest& effect, juce::AudioBuffer<float>& buffer, const std::function<Corner (int)>& cornerAt)
{
    // cornerAt runs before each block is processed, so anything it checks on the effect reflects
    // only the blocks before start.
    for (int start = 0; start < buffer.getNumSamples(); start += EffectRig::block)
    {
        const auto length = juce::jmin (EffectRig::block, buffer.getNumSamples() - start);
        effect.process (buffer.getWritePointer (0, start), buffer.getWritePointer (1, start), length, cornerAt (start));
    }
}

float largestStep (const juce::AudioBuffer<float>& buffer)
{
    return juce::jmax (AudioMeasure::largestStep (buffer.getReadPointer (0), 0, buffer.getNumSamples()),
                       AudioMeasure::largestStep (buffer.getReadPointer (1), 0, buffer.getNumSamples()));
}
} // namespace

TEST (EveryEffect, StaysFiniteAndBoundedAtItsExtremes)
{
    for (auto& effect : everyEffect())
    {
        // Ten seconds of loud noise, the settings jumping between the lowest and highest of everything each second.
        auto buffer = EffectRig::noise (10.0, 10.0, 0.5f);
        // A second is 48000 samples, which 512-sample blocks do not divide, so each switch lands
        // on the first block starting at or past the boundary: block 94, at 48128, is the first in
        // the lowest corner.
        runCorners (effect, buffer, [] (int start) { return (start / EffectRig::samples (1.0)) % 2 == 0 ? highest : lowest; });
        float peak = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto x = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (x)) << effect.name << " " << i;
                ASSERT_TRUE (x == 0.0f || std::abs (x) >= FLT_MIN) << effect.name << " subnormal at " << i;
                peak = juce::jmax (peak, std::abs (x));
            }
        EXPECT_LT (peak, effect.bound) << effect.name;
    }
}

TEST (EveryEffect, TailFallsBelowMinus90DbThenGoesSilentAndExactlyZero)
{
    for (auto& effect : everyEffect())
    {
        const auto inputSeconds = 0.5;
        // Half a second of noise, then 8 s of zeros, 408000 samples in all, at the default
        // settings throughout.
        auto buffer = EffectRig::noise (inputSeconds + 8.0, inputSeconds, 0.5f);
        const auto inputEnd = EffectRig::samples (inputSeconds);
        int silentFrom = -1;
        runCorners (effect, buffer, [&] (int start) {
            if (start == inputEnd)
            {
                EXPECT_FALSE (effect.isSilent()) << effect.name << ": still sounding when the input stops";
            }
            // Since isSilent is read before the block at start runs, that whole block and
            // everything after must already be exact zeros.
            if (silentFrom < 0 && start > inputEnd && effect.isSilent())
                silentFrom = start;
            return initial;
        });

        const auto quietFrom = inputEnd + EffectRig::samples (effect.quietBySeconds);
        // 3.16e-5 is -90 dBFS; for the delay, quietFrom is 24000 + 216000 = 240000.
        EXPECT_LT (buffer.getMagnitude (quietFrom, buffer.getNumSamples() - quietFrom), 3.16e-5f) << effect.name;
        // silentFrom stays -1 if isSilent never reported true, which fails here.
        ASSERT_GE (silentFrom, inputEnd) << effect.name << " never went silent";
        EXPECT_LE (silentFrom, inputEnd + EffectRig::samples (effect.silentBySeconds)) << effect.name;
        EXPECT_EQ (buffer.getMagnitude (silentFrom, buffer.getNumSamples() - silentFrom), 0.0f) << effect.name;
    }
}

TEST (EveryEffect, ProcessingAllocatesNothing)
{
    for (auto& effect : everyEffect())
    {
        // Settings jumping every block, then silence long enough for the tail to be cleared.
        auto buffer = EffectRig::noise (6.0, 1.0, 0.5f);
        const auto noiseEnd = EffectRig::samples (1.0);
        AllocationCounter counter;
        // During the noise the corner flips every block, highest on even block indices; afterwards
        // it stays lowest, leaving 5 s of zeros for the tail to clear.
        runCorners (effect, buffer, [&] (int start) { return start >= noiseEnd ? lowest : (start / EffectRig::block) % 2 == 0 ? highest : lowest; });
        EXPECT_EQ (counter.count(), 0u) << effect.name;
        EXPECT_TRUE (effect.isSilent()) << effect.name;
    }
}

TEST (EveryEffect, JumpingEveryControlAtOnceNeverClicks)
{
    // 72000 samples, so the jump lands on block 141, at 72192.
    const auto held = EffectRig::samples (1.5);
    const auto count = everyEffect().size();
    for (size_t e = 0; e < count; ++e)
    {
        for (const auto& jump : { std::pair { lowest, highest }, std::pair { highest, lowest } })
        {
            const auto from = jump.first, to = jump.second;
            // The largest steps of a fresh effect held at either end: a click steps well beyond both.
            float steady = 0.0f;
            for (const auto corner : { from, to })
            {
                // Each new everyEffect() call supplies an effect nothing else has processed, so
                // both steady runs and the jump run start fresh.
                auto alone = everyEffect()[e];
                auto buffer = EffectRig::sine (220.0, 1.5);
                runCorners (alone, buffer, [corner] (int) { return corner; });
                steady = juce::jmax (steady, largestStep (buffer));
            }
            auto effect = everyEffect()[e];
            auto buffer = EffectRig::sine (220.0, 3.0);
            runCorners (effect, buffer, [&] (int start) { return start < held ? from : to; });
            // A dry 0.5 sine at 220 Hz steps at most about 0.0144 per sample (0.5 × 2π × 220 /
            // 48000); the jump may step up to twice the larger steady corner.
            EXPECT_LT (largestStep (buffer), 2.0f * steady) << effect.name << " from corner " << from << " to " << to;
        }
    }
}
