/*
 * Checks the numbering of effect orders and the EffectChain that runs its effects. effectOrderAt
 * maps each number from 0 to 119 onto an arrangement of the five effects and clamps numbers
 * outside that range. effectOrderIndex maps an order back to its number, and movedEffect reorders
 * by lifting one effect out and reinserting it at a place. The chain tests run stereo signals
 * through process in blocks and check three things: switching an effect fades it, a switched-off
 * effect keeps no tail, and a block longer than prepared still works.
 */
#include "AudioMeasure.h"
#include "EffectRig.h"

#include "syn/effects/EffectChain.h"

#include <gtest/gtest.h>

#include <set>

using namespace lum::syn;

// Each number names one order for good: saved sounds hold the number.
TEST (EffectOrder, EveryNumberNamesOneOrderAndTheFirstIsTheFreshSounds)
{
    using E = Effect;
    // Index 1 swaps the last two effects and index 24 swaps the first two, so each run of 24 (4!)
    // numbers shares its first effect. Index 119 is the fresh order reversed.
    EXPECT_EQ (effectOrderAt (0), (EffectOrder { E::eq, E::chorus, E::phaser, E::delay, E::reverb }));
    EXPECT_EQ (effectOrderAt (1), (EffectOrder { E::eq, E::chorus, E::phaser, E::reverb, E::delay }));
    EXPECT_EQ (effectOrderAt (24), (EffectOrder { E::chorus, E::eq, E::phaser, E::delay, E::reverb }));
    EXPECT_EQ (effectOrderAt (119), (EffectOrder { E::reverb, E::delay, E::phaser, E::chorus, E::eq }));
    EXPECT_EQ (effectOrderAt (-5), effectOrderAt (0)) << "out of range holds to the ends";
    EXPECT_EQ (effectOrderAt (500), effectOrderAt (119));

    std::set<EffectOrder> seen;
    // Every number must give five distinct effects, map back to itself, and differ from every
    // other number's order.
    for (int i = 0; i < numEffectOrders; ++i)
    {
        const auto order = effectOrderAt (i);
        EXPECT_EQ (std::set<Effect> (order.begin(), order.end()).size(), (size_t) numEffects) << i;
        EXPECT_EQ (effectOrderIndex (order), i);
        seen.insert (order);
    }
    EXPECT_EQ (seen.size(), (size_t) numEffectOrders);
}

TEST (EffectOrder, MovingAnEffectShiftsTheOthers)
{
    using E = Effect;
    const auto fresh = effectOrderAt (0);
    // Moving reinserts the effect at the given place and shifts the others along. A place past the
    // end, like 9, puts it last, and moving chorus to where it already stands changes nothing.
    const struct
    {
        Effect effect;
        int place;
        EffectOrder expected;
    } cases[] = {
        { E::reverb, 0, { E::reverb, E::eq, E::chorus, E::phaser, E::delay } },
        { E::eq, 4, { E::chorus, E::phaser, E::delay, E::reverb, E::eq } },
        { E::phaser, 1, { E::eq, E::phaser, E::chorus, E::delay, E::reverb } },
        { E::chorus, 1, fresh },
        { E::delay, 9, { E::eq, E::chorus, E::phaser, E::reverb, E::delay } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (movedEffect (fresh, c.effect, c.place), c.expected) << (int) c.effect << " to " << c.place;
}

namespace
{
// The largest jump between neighbouring samples of either channel.
float largestStep (const juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    return std::max (AudioMeasure::largestStep (buffer.getReadPointer (0), 0, n),
                     AudioMeasure::largestStep (buffer.getReadPointer (1), 0, n));
}

void runChain (EffectChain& chain, juce::AudioBuffer<float>& buffer, int start, int length, const EffectChain::Settings& settings)
{
    // Splits the range into blocks of EffectRig::block samples, the last one possibly shorter, and
    // processes them in place in the buffer.
    for (int at = start; at < start + length; at += EffectRig::block)
    {
        const auto n = std::min (EffectRig::block, start + length - at);
        chain.process (buffer.getWritePointer (0, at), buffer.getWritePointer (1, at), n, settings);
    }
}
} // namespace

// Switching an effect on or off fades it; a boosted EQ that jumped in would click.
TEST (EffectChain, SwitchingAnEffectFadesInsteadOfJumping)
{
    EffectChain chain;
    chain.prepare (EffectRig::rate, EffectRig::block);
    EffectChain::Settings settings;
    // A +12 dB low shelf with its corner at 1000 Hz lifts a 200 Hz sine by about 10^(12/20) ≈
    // 3.98.
    settings.eq.lowGainDb = 12.0f;
    settings.eq.lowHz = 1000.0f;

    auto buffer = EffectRig::sine (200.0, 1.0);
    // The boosted sine's own largest step between samples. A switch that jumped instead of fading
    // would exceed it.
    const auto steadyStep = largestStep (EffectRig::sine (200.0, 0.1, 0.5f * 3.98f)); // the boosted sine's own slope
    const auto third = buffer.getNumSamples() / 3;
    // The buffer is split into thirds: EQ off, then on, then off again, so both directions of the
    // switch are measured.
    runChain (chain, buffer, 0, third, settings);
    settings.on[(size_t) Effect::eq] = true;
    runChain (chain, buffer, third, third, settings);
    settings.on[(size_t) Effect::eq] = false;
    runChain (chain, buffer, 2 * third, buffer.getNumSamples() - 2 * third, settings);

    EXPECT_LT (largestStep (buffer), 1.2f * steadyStep);
    // Measured over a 0.1 s window starting 0.1 s into the middle third, after the fade-in.
    EXPECT_GT (buffer.getMagnitude (third + EffectRig::samples (0.1), EffectRig::samples (0.1)), 1.5f) << "the boost was heard";
}

// An effect switched off forgets its tail, so switched on again it starts from silence.
TEST (EffectChain, AnEffectSwitchedOffStartsCleanWhenItComesBack)
{
    EffectChain chain;
    chain.prepare (EffectRig::rate, EffectRig::block);
    EffectChain::Settings settings;
    settings.on[(size_t) Effect::reverb] = true;
    // A long decay at full mix leaves a tail that would still ring through the quiet stretch if it
    // were kept.
    settings.reverb.decaySeconds = 20.0f;
    settings.reverb.mix = 1.0f;

    auto loud = EffectRig::noise (0.5, 0.5, 0.5f);
    runChain (chain, loud, 0, loud.getNumSamples(), settings);
    settings.on[(size_t) Effect::reverb] = false;
    auto quiet = EffectRig::noise (0.2, 0.0, 0.0f);
    runChain (chain, quiet, 0, quiet.getNumSamples(), settings);
    // With the reverb off, the last block of the quiet run must be exactly zero.
    EXPECT_EQ (quiet.getMagnitude (quiet.getNumSamples() - EffectRig::block, EffectRig::block), 0.0f) << "off is off";

    settings.on[(size_t) Effect::reverb] = true;
    auto again = EffectRig::noise (0.5, 0.0, 0.0f);
    runChain (chain, again, 0, again.getNumSamples(), settings);
    // The reverb is switched on again over silent input, so any nonzero sample can only come from
    // the old tail.
    EXPECT_EQ (again.getMagnitude (0, again.getNumSamples()), 0.0f) << "the old tail came back";
}

// A host may hand over a block longer than it announced.
TEST (EffectChain, TakesBlocksLongerThanPrepared)
{
    EffectChain chain;
    // Prepared for 64 samples, then handed the whole 0.1 s buffer in a single call.
    chain.prepare (EffectRig::rate, 64);
    EffectChain::Settings settings;
    settings.on[(size_t) Effect::chorus] = true; // fading in, so the scratch is used
    auto buffer = EffectRig::sine (440.0, 0.1);
    chain.process (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples(), settings);
    EXPECT_TRUE (std::isfinite (buffer.getMagnitude (0, buffer.getNumSamples())));
    EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.3f);
}
