#pragma once

#include "params/ParamTable.h"
#include "presets/FactorySounds.h"

#include <juce_core/juce_core.h>

#include <optional>

// One user sound as a small XML file: a format version, the sound's name, category and author, and
// every parameter by ID as a plain value. Knows nothing of processors or components, so the editor, the renderer and the
// tests all read files the same way.
namespace PresetFile
{
// Files of a later version are refused: they may mean something this build cannot know. Version 2
// added the category and the author; a version 1 file reads as having neither.
constexpr int formatVersion = 2;
constexpr int maxNameLength = 80; // characters, well inside every file system's limit
// A preset is a few kilobytes and two levels deep; a file far beyond either is refused unread.
constexpr juce::int64 maxFileBytes = 1 << 20;
constexpr int maxNesting = 8;
inline constexpr const char* extension = ".nimbopreset";

struct ReadResult
{
    std::optional<Presets::Preset> preset; // set when the file could be read
    juce::String error;                    // one line for the user otherwise
};

// Values that are not numbers count as absent; IDs this build does not know are skipped; a value
// outside its range is kept as written (the parameter limits it when it is set).
ReadResult read (const juce::File& file, const std::vector<Params::Spec>& table);
ReadResult parse (const juce::String& text, const std::vector<Params::Spec>& table);

// Written atomically. Returns a one-line error, or an empty string.
juce::String write (const Presets::Preset& preset, const juce::File& file);

// A name that is safe as a file name: no path separators or control characters, no leading dots or
// spaces, at most maxNameLength characters. Empty when nothing usable is left.
juce::String safeName (const juce::String& name);
} // namespace PresetFile
