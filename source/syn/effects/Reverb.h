/*
 * Declares the stereo reverb's settings with their ranges and ramp times, and the state it keeps
 * between blocks: a pre-delay line and four diffusers per channel, the shared loop, the pre-delay
 * glide, a ramp for every other setting, and the silence watch whose state isSilent reports.
 */
#pragma once

#include "syn/effects/DelayGlide.h"
#include "syn/effects/DelayLine.h"
#include "syn/effects/EffectRange.h"
#include "syn/effects/ReverbLoop.h"
#include "syn/effects/SilenceWatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// A feedback delay network (ReverbLoop) fed through a pre-delay and a few all-pass diffusers.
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

    // Size changes the loop's read positions and ramps ten times slower than the other settings.
    static constexpr double rampSeconds = 0.03, sizeRampSeconds = 0.3, preDelayGlideSeconds = 0.05;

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
            // Reading before writing makes the loop w[n] = x − g·w[n−D], y = g·w[n] + w[n−D],
            // whose transfer (g + z^-D) / (1 + g z^-D) is an all-pass while |g| < 1.
            const auto delayed = line.read (delay);
            const auto w = x - gain * delayed;
            line.write (w);
            return gain * w + delayed;
        }
    };

    static constexpr int diffusersPerChannel = 4;

    // Maps size 0..1 onto ReverbLoop::minScale..1; size 1 plays the lines at full length.
    float scaleNow() const noexcept { return ReverbLoop::minScale + (1.0f - ReverbLoop::minScale) * size.getCurrentValue(); }
    void diffuse (float* intoLeft, float* intoRight, const float* left, const float* right, int numSamples,
                  double preDelaySamples) noexcept;

    double sampleRate = 48000.0;
    float samplesPerMs = 48.0f;
    DelayLine preDelays[2];
    Diffuser diffusers[2][diffusersPerChannel];
    ReverbLoop loop;
    DelayGlide preDelay;
    juce::SmoothedValue<float> size, damping, width, mix;
    // A multiplicative ramp moves by a fixed ratio per sample, so its value must stay above zero:
    // it starts at 1 and the decay range starts at 0.2 s.
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> decay { 1.0f };
    SilenceWatch silence;
};
} // namespace lum::syn
