#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The figures a user checks first about a render.
struct RenderSummary
{
    float peakDb = -200.0f;  // dBFS over all channels
    float rmsDb = -200.0f;   // dBFS over all channels
    double seconds = 0.0;
    double cpuRatio = 0.0;   // processor time as a fraction of the audio's length
    int nonFinite = 0;       // samples that are NaN or infinite

    static RenderSummary measure (const juce::AudioBuffer<float>& audio, double sampleRate, double cpuSeconds);

    // "peak -3.1 dBFS, RMS -17.9 dBFS, 5.46 s, CPU 0.08x"
    juce::String figures() const;
};
