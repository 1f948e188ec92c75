#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The editor's zoom: the steps offered, and the last one chosen, kept for every new editor in a small
// file of the user's. A missing, damaged or unreadable file means 100 %; one that cannot be written
// leaves the editor working at the zoom chosen. Message thread only.
namespace ZoomSetting
{
inline constexpr std::array<float, 8> steps { 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f };

// $XDG_CONFIG_HOME/LUM/NIMBO/Editor.xml.
juce::File defaultFile();

float load (const juce::File& file = defaultFile());
// Returns a one-line error, or an empty string.
juce::String save (float zoom, const juce::File& file = defaultFile());

// The step after (direction 1) or before (-1) the zoom given, staying at the ends.
float step (float zoom, int direction);
// The step nearest to any zoom.
float nearest (float zoom);

juce::String percent (float zoom);
} // namespace ZoomSetting
