#pragma once

#include "TempoMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The host transport as the instrument sees it: tempo and position follow the tempo map, one block at a time.
class TransportPlayHead : public juce::AudioPlayHead
{
public:
    TransportPlayHead (const TempoMap& tempo, double sampleRate, bool playing);

    void moveTo (juce::int64 sample);

    juce::Optional<PositionInfo> getPosition() const override;

private:
    const TempoMap& tempo;
    double sampleRate;
    bool playing;
    juce::int64 position = 0;
};
