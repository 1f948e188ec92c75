#pragma once

#include "syn/effects/DelayLine.h"
#include "syn/effects/EffectRange.h"
#include "syn/effects/Lfo.h"
#include "syn/effects/SilenceWatch.h"
#include "syn/filters/Svf.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// Modulated short delays beside the dry sound. Classic: one line per channel, the right swept a
// quarter cycle after the left. Ensemble: three taps per channel a third of a cycle apart, each swept
// by the slow LFO plus a fast shimmer and darkened like a bucket-brigade line; the right channel's
// sweeps are the left's upside down, which spreads the sound wide.
class Chorus
{
public:
    enum class Mode
    {
        classic,
        ensemble
    };

    struct Settings
    {
        static constexpr EffectRange rateRange { 0.05f, 5.0f, 0.6f, true }; // Hz
        static constexpr EffectRange depthRange { 0.0f, 1.0f, 0.5f };
        static constexpr EffectRange mixRange { 0.0f, 1.0f, 0.5f };

        Mode mode = Mode::classic;
        float rateHz = rateRange.initial, depth = depthRange.initial, mix = mixRange.initial;
    };

    // Delays in milliseconds: the centre of each sweep and how far depth 1 takes it either way.
    static constexpr float classicCentreMs = 7.0f, classicSweepMs = 3.0f;
    static constexpr float ensembleCentreMs = 10.0f, ensembleSweepMs = 3.0f;
    static constexpr float shimmerHz = 6.3f, shimmerSweepMs = 0.4f;
    static constexpr float ensembleCutoffHz = 7000.0f;
    static constexpr double rampSeconds = 0.03;

    void prepare (double sampleRate, int maxBlock);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;
    bool isSilent() const noexcept { return silence.isSilent(); }

private:
    static constexpr int ensembleTaps = 3;

    float classicWet (int channel, float slow, float depth) const noexcept;
    float ensembleWet (int channel, float slow, float fast, float depth) noexcept;

    double sampleRate = 48000.0;
    float samplesPerMs = 48.0f;
    DelayLine lines[2];
    Svf darkening[2];
    LfoPhase slowPhase, fastPhase;
    juce::SmoothedValue<float> depth, mix, ensembleShare; // ensembleShare: 0 classic, 1 ensemble
    SilenceWatch silence;
};
} // namespace lum::syn
