#pragma once

#include <juce_core/juce_core.h>

// Reading Scala files from disk for the editor and the renderer alike: a scale (.scl) or a keyboard
// mapping (.kbm), checked as the instrument will read it, each refused with one line for the user.
namespace TuningFile
{
// Larger than any real tuning file: such a file is refused once this much of it has been read.
constexpr juce::int64 maxBytes = 1 << 20;

struct Read
{
    juce::String text;  // the file's whole text when it reads
    juce::String error; // otherwise one line saying why
};

Read readScale (const juce::File& file);
Read readMapping (const juce::File& file);

// The file's text, in UTF-8 or, failing that, in the Latin-1 the Scala files of old are written in;
// refused when missing, no regular file, too large, or holding what no text holds (a binary file).
Read readText (const juce::File& file);
} // namespace TuningFile
