#pragma once

#include "syn/effects/DelayGlide.h"
#include "syn/effects/DelayLine.h"
#include "syn/effects/EffectRange.h"
#include "syn/effects/Lfo.h"
#include "syn/effects/SilenceWatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// A feedback delay network: sixteen lines of unrelated lengths mixed through a Hadamard matrix, fed
// through a pre-delay and a few all-pass diffusers. Each line's gain makes the sound fall by 60 dB
// in the decay time whatever its length; a low-pass in the loop (damping) takes the highs away
// sooner. The lines' lengths sway slowly, each out of step with the others, so no mode rings.
class Reverb
{
public:
    struct Settings
    {
        static constexpr EffectRange sizeRange { 0.0f, 1.0f, 0.5f };
        static constexpr EffectRange decayRange { 0.2f, 20.0f, 2.0f, true }; // RT60 in seconds
        static constexpr EffectRange dampingRange { 0.0f, 1.0f, 0.4f };
        static constexpr EffectRange preDelayRange { 0.0f, 200.0f, 10.0f }; // ms
        static constexpr EffectRange widthRange { 0.0f, 1.0f, 1.0f };
        static constexpr EffectRange mixRange { 0.0f, 1.0f, 0.25f };

        float size = sizeRange.initial, decaySeconds = decayRange.initial, damping = dampingRange.initial;
        float preDelayMs = preDelayRange.initial, width = widthRange.initial, mix = mixRange.initial;
    };

    static constexpr int numLines = 16;
    static constexpr double rampSeconds = 0.03, sizeRampSeconds = 0.3, preDelayGlideSeconds = 0.05;
    static constexpr float swayHz = 0.6f, swayMs = 0.25f;
    static constexpr float dampingHz = 1500.0f; // the loop's low-pass cutoff at damping 1; at damping d, this over d

    void prepare (double sampleRate, int maxBlock);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;
    bool isSilent() const noexcept { return silence.isSilent(); }

private:
    // A Schroeder all-pass: it smears a click into a burst without colouring the sound.
    struct Diffuser
    {
        DelayLine line;
        int delay = 1;
        float gain = 0.0f;

        float process (float x) noexcept
        {
            const auto delayed = line.read (delay);
            const auto w = x - gain * delayed;
            line.write (w);
            return gain * w + delayed;
        }
    };

    static constexpr int diffusersPerChannel = 4;

    void updateLoop (int numSamples, bool atOnce) noexcept;
    void runLines (float intoLeft, float intoRight, float& wetLeft, float& wetRight) noexcept;

    double sampleRate = 48000.0;
    float samplesPerMs = 48.0f;
    DelayLine preDelays[2];
    Diffuser diffusers[2][diffusersPerChannel];
    DelayLine lines[numLines];
    float lineSamples[numLines] {};          // each line's length at size 1
    float swayCosine[numLines] {}, swaySine[numLines] {}; // each line's place in the sway's cycle
    float gains[numLines] {}, gainSteps[numLines] {}, lowPassed[numLines] {};
    float scale = 1.0f, pole = 0.0f, poleStep = 0.0f;
    LfoPhase sway;
    DelayGlide preDelay;
    juce::SmoothedValue<float> size, damping, width, mix;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> decay { 1.0f };
    SilenceWatch silence;
};
} // namespace lum::syn
