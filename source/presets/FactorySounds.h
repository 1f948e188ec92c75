#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace Presets
{
// A sound: the parameters it sets, as plain values, in the order they are applied. A factory sound sets
// every parameter; a user preset sets those its file holds.
struct Preset
{
    juce::String name;
    std::vector<std::pair<juce::String, float>> values;
    juce::String category; // one of categories(), or empty for none
    juce::String author;
};

// The kinds of sound a musician looks for, in the order the browser offers them.
const juce::StringArray& categories();
// The category as listed in categories() whatever its case, or empty when it is none of them.
juce::String categoryNamed (const juce::String& text);

// The eight factory sounds, built once and never changed.
const std::vector<Preset>& getFactoryPresets();
} // namespace Presets
