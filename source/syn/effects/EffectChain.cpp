/*
 * Runs the five effects in the order the settings give, each on the stereo pair in place. Each
 * effect has a presence ramp. While the ramp is steady, the effect runs only when it is on. While
 * the ramp moves, the effect's output is crossfaded with a copy of its input held in the dry
 * scratch buffer. When a fade out ends, the effect is reset, so its tail is gone when it returns.
 */
#include "EffectChain.h"

namespace lum::syn
{
void EffectChain::prepare (double sampleRate, int maxBlock)
{
    eq.prepare (sampleRate, maxBlock);
    chorus.prepare (sampleRate, maxBlock);
    phaser.prepare (sampleRate, maxBlock);
    delay.prepare (sampleRate, maxBlock);
    reverb.prepare (sampleRate, maxBlock);
    for (auto& fade : presence)
        fade.reset (sampleRate, switchSeconds);
    // The buffer is at least one sample long because process steps through a block by this length,
    // and a length of zero would never advance.
    dry.setSize (2, std::max (1, maxBlock));
    reset();
}

void EffectChain::reset() noexcept
{
    for (int i = 0; i < numEffects; ++i)
        resetEffect (static_cast<Effect> (i));
}

void EffectChain::resetEffect (Effect effect) noexcept
{
    switch (effect)
    {
        case Effect::eq: eq.reset(); break;
        case Effect::chorus: chorus.reset(); break;
        case Effect::phaser: phaser.reset(); break;
        case Effect::delay: delay.reset(); break;
        case Effect::reverb: reverb.reset(); break;
    }
}

void EffectChain::run (Effect effect, float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    switch (effect)
    {
        case Effect::eq: eq.process (left, right, numSamples, settings.eq); break;
        case Effect::chorus: chorus.process (left, right, numSamples, settings.chorus); break;
        case Effect::phaser: phaser.process (left, right, numSamples, settings.phaser); break;
        case Effect::delay: delay.process (left, right, numSamples, settings.delay); break;
        case Effect::reverb: reverb.process (left, right, numSamples, settings.reverb); break;
    }
}

// With scratch room for 512 samples, a 1200-sample block runs as pieces of 512, 512 and 176.
void EffectChain::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    // A host may hand over more than it said it would: the fades' scratch is only that long.
    for (int start = 0; start < numSamples; start += dry.getNumSamples())
        processPiece (left + start, right + start, std::min (dry.getNumSamples(), numSamples - start), settings);
}

void EffectChain::processPiece (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    for (auto effect : settings.order)
    {
        auto& fade = presence[(size_t) effect];
        fade.setTargetValue (settings.on[(size_t) effect] ? 1.0f : 0.0f);
        // The ramp is not moving, so the effect is fully on or fully off. No copy or crossfade is
        // needed, and an off effect costs nothing.
        if (! fade.isSmoothing())
        {
            if (fade.getTargetValue() > 0.0f)
                run (effect, left, right, numSamples, settings);
            continue;
        }

        // Fading in or out: the effect's output crossfades with what it was given.
        dry.copyFrom (0, 0, left, numSamples);
        dry.copyFrom (1, 0, right, numSamples);
        run (effect, left, right, numSamples, settings);
        const auto* dryLeft = dry.getReadPointer (0);
        const auto* dryRight = dry.getReadPointer (1);
        for (int i = 0; i < numSamples; ++i)
        {
            // The fade advances one step per sample, so a switch completes over switchSeconds
            // whatever the block sizes.
            const auto amount = fade.getNextValue();
            left[i] = dryLeft[i] + amount * (left[i] - dryLeft[i]);
            right[i] = dryRight[i] + amount * (right[i] - dryRight[i]);
        }
        // The effect is reset only once its fade has reached off, after its last audible sample
        // has been mixed out.
        if (! fade.isSmoothing() && fade.getTargetValue() == 0.0f)
            resetEffect (effect);
    }
}
} // namespace lum::syn
