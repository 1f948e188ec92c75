#pragma once

#include "syn/effects/EffectRange.h"
#include "syn/effects/Lfo.h"
#include "syn/effects/SilenceWatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// A chain of first-order all-passes swept by an LFO and mixed with the dry sound: each pair of stages
// cuts one notch. The output feeds back into the input through a soft limit, so no setting can run
// away. The right channel's sweep runs a quarter cycle after the left's.
class Phaser
{
public:
    static constexpr int minStages = 4, maxStages = 12, initialStages = 6;

    struct Settings
    {
        static constexpr EffectRange rateRange { 0.02f, 10.0f, 0.4f, true }; // Hz: the processor turns a synced note into Hz
        static constexpr EffectRange depthRange { 0.0f, 1.0f, 0.7f };
        static constexpr EffectRange feedbackRange { -0.9f, 0.9f, 0.3f };
        static constexpr EffectRange mixRange { 0.0f, 1.0f, 0.5f };

        int stages = initialStages;
        float rateHz = rateRange.initial, depth = depthRange.initial, feedback = feedbackRange.initial, mix = mixRange.initial;
    };

    // Where every stage turns the phase by a quarter cycle at the sweep's centre, and how far either
    // way depth 1 takes it.
    static constexpr float centreHz = 700.0f, sweepOctaves = 2.5f;
    static constexpr float stereoOffsetCycles = 0.25f;
    static constexpr double rampSeconds = 0.03;

    void prepare (double sampleRate, int maxBlock);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples, const Settings& settings) noexcept;
    bool isSilent() const noexcept { return silence.isSilent(); }

private:
    // The sweep moves slowly next to the sample rate: its coefficient is worked out at the ends of
    // short pieces and drawn straight between them.
    static constexpr int pieceSamples = 8;

    struct Channel
    {
        float state[maxStages] {};
        float coefficient = 0.0f, output = 0.0f;
    };

    float coefficientAt (float cycles, float depth) const noexcept;
    float runStages (Channel& channel, float input, float coefficient, int numStages, float fade) noexcept;

    double sampleRate = 48000.0;
    Channel channels[2];
    LfoPhase phase;
    juce::SmoothedValue<float> depth, feedback, mix, stageFade;
    int fromStages = initialStages, toStages = initialStages;
    SilenceWatch silence;
};
} // namespace lum::syn
