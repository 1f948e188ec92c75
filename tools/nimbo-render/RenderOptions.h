#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// Everything the command line can ask for, checked for form but not yet against the instrument.
struct RenderOptions
{
    juce::File midiFile;                  // empty: the built-in demo phrase
    juce::File output;                    // a WAV file, or with allPresets a directory
    juce::File plugin;                    // the VST3 bundle to host
    juce::String preset;                  // name or index; empty: the sound of a fresh instance
    std::vector<std::pair<juce::String, double>> overrides; // parameter ID and plain value
    double sampleRate = 48000.0;
    int blockSize = 512;
    std::optional<double> tempo;          // quarter notes per minute; unset: the file's tempo map
    bool playing = true;                  // what the transport reports to the arpeggiator
    std::optional<double> lengthSeconds;  // unset: the notes plus the tail, trimmed at silence
    bool floatSamples = false;            // 32-bit float instead of 24-bit integer
    bool mono = false;
    bool highQuality = false;             // the output stage oversampled, as the editor's switch sets it
    juce::File scale, mapping;            // Scala tuning files; none: standard tuning
    bool allPresets = false;
    bool help = false;
};

namespace RenderArguments
{
// Throws RenderError (badArguments) naming the offending argument.
RenderOptions parse (const juce::StringArray& arguments);

juce::String usage();
} // namespace RenderArguments
