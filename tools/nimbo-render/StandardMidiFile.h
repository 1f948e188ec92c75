#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// What the renderer plays from a standard MIDI file, read from its bytes as the format defines them:
// chunks other than the header and the tracks are passed over, system exclusive data is stepped over
// by its stated length whether it comes whole (F0) or in continuation packets (F7), and running status
// carries a channel message's status on, across meta events too as many writers expect.
namespace StandardMidiFile
{
struct TimedMessage
{
    juce::int64 tick;
    juce::MidiMessage message; // a channel message, or a tempo meta event
};

struct Contents
{
    int type = 0;
    short timeFormat = 0; // the header's division as the framework's MidiFile gives it
    std::vector<TimedMessage> messages; // every track's, in the order they come
    juce::String error;   // one line to follow the file's name when the bytes are no MIDI file
};

Contents read (const juce::MemoryBlock& bytes);
} // namespace StandardMidiFile
