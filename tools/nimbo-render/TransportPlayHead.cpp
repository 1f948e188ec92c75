/*
 * Reports the transport position to the instrument from a sample count, converted through a tempo
 * map that it references and that must outlive it.
 */
#include "TransportPlayHead.h"

#include <cmath>

TransportPlayHead::TransportPlayHead (const TempoMap& t, double rate, bool isPlaying)
    : tempo (t), sampleRate (rate), playing (isPlaying)
{
}

// A stopped transport stays where it is, as a host's does while it is not playing.
void TransportPlayHead::moveTo (juce::int64 sample)
{
    if (playing)
        position = sample;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TransportPlayHead::getPosition() const
{
    const auto seconds = (double) position / sampleRate;
    const auto ppq = tempo.ppqAt (seconds);

    PositionInfo info;
    info.setTimeInSamples (position);
    info.setTimeInSeconds (seconds);
    info.setBpm (tempo.bpmAt (seconds));
    info.setTimeSignature (TimeSignature {});
    info.setPpqPosition (ppq);
    // Bars are taken as four quarters, matching the default 4/4 signature: ppq 9.5 gives a bar
    // start at 8.
    info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
    info.setIsPlaying (playing);
    return info;
}
