#pragma once

#include "syn/filters/Oversampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace lum::syn
{
// The instrument's last stage: an anti-aliased, asymmetric tanh drive and the output volume, both
// smoothed over 20 ms so automation never clicks. In high quality the drive runs at four times the
// rate, which removes what the shaper folds back on bright notes.
class OutputStage
{
public:
    enum class Quality
    {
        standard,
        high
    };

    static constexpr float outputBias = 0.3f; // the shaper's rest point: saturation is asymmetric
    static constexpr double rampSeconds = 0.02;

    OutputStage();

    // Both ramps start at rest on the settings of this moment, so a note at once plays at its level.
    // High quality is made ready here for blocks of up to maxBlockSize; longer ones go in pieces.
    void prepare (double sampleRate, int maxBlockSize, float drive, float volumeDb);

    // Called on the audio thread before process: a change crossfades between the two over rampSeconds.
    void setQuality (Quality quality) noexcept;

    // drive 0..1, volume in decibels. Every channel is driven; only the first numOutputChannels get
    // the volume.
    void process (juce::AudioBuffer<float>& buffer, int numOutputChannels, float drive, float volumeDb) noexcept;

private:
    // The drive at one rate: its ramp, and the shaper memory per channel slot (slot 0 for the first
    // channel, slot 1 for every other).
    struct Shaper
    {
        juce::SmoothedValue<float> drive { 1.0f };
        double lastDriven[2] {};
        double lastLogCosh[2] {};
    };

    static float driveAmount (float drive) noexcept;
    void restAtBias (Shaper& shaper) noexcept;
    void enter (Quality quality) noexcept;
    void shape (Shaper& shaper, int slot, float* samples, int numSamples) noexcept;
    void driveChannels (Quality quality, int firstSlot, float* const samples[2], int numSamples) noexcept;
    void crossfade (float* samples, const float* fadingIn, int numSamples) noexcept;
    void applyVolume (juce::AudioBuffer<float>& buffer, int numOutputChannels, float volumeDb) noexcept;

    Shaper standard, high;
    juce::SmoothedValue<float> volumeSmoothed { 1.0f };

    // Read at run time, never folded by the compiler: the folded tanh can differ from the library's
    // in the last bit, and then silence would not come out exactly 0.
    const double restDriven = (double) outputBias;

    Oversampler oversamplers[2];
    int pieceLength = 0; // the longest piece that runs in high quality, 0 before prepare
    std::vector<float> highRate; // one piece of two channels at the high rate
    std::vector<float> incoming; // one piece of two channels for the mode being faded in

    Quality requested = Quality::standard, current = Quality::standard, fadingTo = Quality::standard;
    int fadeLength = 1, fadePosition = 0;
    bool fading = false;
};
} // namespace lum::syn
