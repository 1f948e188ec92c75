#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// A host transport that plays from a position at a tempo, advancing with every block.
struct PlayingTransport : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        // Hosts always give the time in samples too; the framework's VST3 hosting requires it.
        info.setTimeInSamples ((juce::int64) std::llround (ppq * 60.0 / bpm * sampleRate));
        info.setIsPlaying (true);
        return info;
    }

    double bpm = 120.0, ppq = 0.0, sampleRate = 48000.0;
};
