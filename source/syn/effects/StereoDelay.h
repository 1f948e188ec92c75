#pragma once

#include "syn/effects/DelayGlide.h"
#include "syn/effects/DelayLine.h"
#include "syn/effects/EffectRange.h"
#include "syn/effects/SilenceWatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// An echo per channel, or ping-pong: both channels' sum goes into the left line and each line feeds
// the other, so the repeats cross from side to side. In the loop a low cut and a high cut thin and
// darken every repeat, and a soft limit keeps even full feedback below full scale. A new time glides.
class StereoDelay
{
public:
    static constexpr float maxTimeMs = 2000.0f;

    struct Settings
    {
        static constexpr EffectRange timeRange { 1.0f, maxTimeMs, 375.0f, true }; // ms: see noteMilliseconds for synced times
        static constexpr EffectRange feedbackRange { 0.0f, 1.0f, 0.35f };
        static constexpr EffectRange lowCutRange { 20.0f, 2000.0f, 60.0f, true };    // Hz
        static constexpr EffectRange highCutRange { 1000.0f, 20000.0f, 9000.0f, true }; // Hz
        static constexpr EffectRange mixRange { 0.0f, 1.0f, 0.3f };

        float timeMs = timeRange.initial, feedback = feedbackRange.initial;
        float lowCutHz = lowCutRange.initial, highCutHz = highCutRange.initial, mix = mixRange.initial;
        bool pingPong = false;
    };

    static constexpr double rampSeconds = 0.03, glideSeconds = 0.05;

    void prepare (double sampleRate, int maxBlock);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;
    bool isSilent() const noexcept { return silence.isSilent(); }

private:
    static constexpr int tonePieceSamples = 32; // the cut filters are redesigned this often while they move

    struct Tone
    {
        float low = 0.0f, high = 0.0f; // one-pole states: the high cut's output, and the low cut's low part

        float process (float x, float highCoefficient, float lowCoefficient) noexcept
        {
            high += highCoefficient * (x - high);
            low += lowCoefficient * (high - low);
            return high - low;
        }
    };

    float onePoleCoefficient (float hz) const noexcept;

    double sampleRate = 48000.0;
    DelayGlide time;
    DelayLine lines[2];
    Tone tones[2];
    juce::SmoothedValue<float> feedback, mix, crossing; // crossing: 0 straight, 1 ping-pong
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> lowCut { 20.0f }, highCut { 1000.0f };
    SilenceWatch silence;
};
} // namespace lum::syn
