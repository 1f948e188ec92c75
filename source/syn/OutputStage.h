#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// The instrument's last stage: an anti-aliased, asymmetric tanh drive and the output volume, both
// smoothed over 20 ms so automation never clicks.
class OutputStage
{
public:
    static constexpr float outputBias = 0.3f; // the shaper's rest point: saturation is asymmetric
    static constexpr double rampSeconds = 0.02;

    OutputStage();

    // Both ramps start at rest on the settings of this moment, so a note at once plays at its level.
    void prepare (double sampleRate, float drive, float volumeDb);

    // drive 0..1, volume in decibels. Every channel is driven; only the first numOutputChannels get
    // the volume.
    void process (juce::AudioBuffer<float>& buffer, int numOutputChannels, float drive, float volumeDb) noexcept;

private:
    static float driveAmount (float drive) noexcept;
    void restAtBias() noexcept;

    juce::SmoothedValue<float> driveSmoothed { 1.0f };
    juce::SmoothedValue<float> volumeSmoothed { 1.0f };

    // Read at run time, never folded by the compiler: the folded tanh can differ from the library's
    // in the last bit, and then silence would not come out exactly 0.
    const double restDriven = (double) outputBias;

    // Shaper memory per channel slot: slot 0 for the first channel, slot 1 for every other.
    double lastDriven[2] {};
    double lastLogCosh[2] {};
};
} // namespace lum::syn
