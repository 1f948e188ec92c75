#pragma once

#include "TempoMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

// What to play: channel messages stamped in quarter notes, and the tempo that places them in time.
struct NotePlan
{
    juce::MidiMessageSequence events; // timestamps in quarter notes, sorted, each note-on released before it sounds again
    TempoMap tempo;
    juce::String name;                // for the summary: the file name, or "demo"

    // Where the last event lies, in seconds.
    double endSeconds() const
    {
        const auto count = events.getNumEvents();
        return count == 0 ? 0.0 : tempo.secondsAt (events.getEventTime (count - 1));
    }
};
