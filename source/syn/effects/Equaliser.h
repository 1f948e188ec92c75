#pragma once

#include "syn/effects/EffectRange.h"
#include "syn/effects/SilenceWatch.h"
#include "syn/filters/Biquad.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// Three bands after the voices: a low shelf, a bell and a high shelf. Every setting glides over
// rampSeconds and the filters are redesigned every few samples while one moves, so nothing clicks.
class Equaliser
{
public:
    struct Settings
    {
        static constexpr EffectRange gainRange { -12.0f, 12.0f, 0.0f }; // dB, each band
        static constexpr EffectRange lowHzRange { 20.0f, 1000.0f, 120.0f, true };
        static constexpr EffectRange midHzRange { 100.0f, 10000.0f, 1000.0f, true };
        static constexpr EffectRange midQRange { 0.3f, 8.0f, 0.7f, true };
        static constexpr EffectRange highHzRange { 1000.0f, 20000.0f, 8000.0f, true };

        float lowGainDb = gainRange.initial, lowHz = lowHzRange.initial;
        float midGainDb = gainRange.initial, midHz = midHzRange.initial, midQ = midQRange.initial;
        float highGainDb = gainRange.initial, highHz = highHzRange.initial;
    };

    static constexpr double rampSeconds = 0.02;

    void prepare (double sampleRate, int maxBlock);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;
    bool isSilent() const noexcept { return silence.isSilent(); }

private:
    static constexpr int numValues = 7;
    static constexpr int redesignSamples = 8; // while a setting moves

    void setTargets (const Settings& settings, bool atOnce) noexcept;
    void redesign() noexcept;

    double sampleRate = 48000.0;
    juce::SmoothedValue<float> values[numValues]; // in the order of Settings
    BiquadCoefficients bands[3];
    Biquad filters[2][3];
    SilenceWatch silence;
};
} // namespace lum::syn
