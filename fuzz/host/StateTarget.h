#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// One way a damaged state reaches the instrument, as a host or a user meets it.
struct StateTarget
{
    // The inputs a valid saved state gives this path (the state as this layer keeps it).
    std::function<std::vector<juce::MemoryBlock> (const juce::MemoryBlock& state)> seedsFrom;
    // Hands one input to the layer; returns what went wrong, or an empty text.
    std::function<juce::String (const juce::MemoryBlock& input)> restore;

    // "vst3", "lv2" or "standalone"; null when the name is unknown or the bundle does not load.
    static std::unique_ptr<StateTarget> create (const juce::String& name, const juce::File& workFolder);
};
