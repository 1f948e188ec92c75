#pragma once

#include <juce_core/juce_core.h>

// The one way NIMBO reads a file a user can put anything in its place (a preset, a scale, a MIDI file,
// its own settings): opened without waiting, refused unless it is a regular file once open, and read
// no further than its limit whatever size the file system reports (a device reports none).
namespace FileGate
{
struct Read
{
    juce::MemoryBlock bytes; // the whole file when it could be read
    juce::String error;      // otherwise one line to follow a file name or a colon
};

// tooLarge is the line given when the file holds more than maxBytes.
Read read (const juce::File& file, juce::int64 maxBytes, const juce::String& tooLarge);
} // namespace FileGate
