#pragma once

#include "syn/effects/Chorus.h"
#include "syn/effects/EffectOrder.h"
#include "syn/effects/Equaliser.h"
#include "syn/effects/Phaser.h"
#include "syn/effects/Reverb.h"
#include "syn/effects/StereoDelay.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// The effects after the voices, run in the musician's order. An effect switched on or off fades in
// or out over a few milliseconds instead of jumping; once off it forgets its tail, so it starts clean
// when it comes back. An effect whose tail has died costs next to nothing until sound reaches it.
class EffectChain
{
public:
    struct Settings
    {
        std::array<bool, numEffects> on {}; // by Effect
        EffectOrder order = effectOrderAt (0);
        Equaliser::Settings eq;
        Chorus::Settings chorus;
        Phaser::Settings phaser;
        StereoDelay::Settings delay;
        Reverb::Settings reverb;
    };

    static constexpr double switchSeconds = 0.02;

    void prepare (double sampleRate, int maxBlock);
    // Clears every tail at once: all-sound-off, a new sample rate.
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;

private:
    void processPiece (float* left, float* right, int numSamples, const Settings& settings) noexcept;
    void run (Effect effect, float* left, float* right, int numSamples, const Settings& settings) noexcept;
    void resetEffect (Effect effect) noexcept;

    Equaliser eq;
    Chorus chorus;
    Phaser phaser;
    StereoDelay delay;
    Reverb reverb;
    std::array<juce::SmoothedValue<float>, numEffects> presence; // 0 off, 1 on
    juce::AudioBuffer<float> dry;
};
} // namespace lum::syn
