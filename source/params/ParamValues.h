#pragma once

#include "ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The live plain value of every parameter in the table, fetched by ID once at construction so the
// audio thread never looks a parameter up by name. The values belong to the parameter state.
class ParamValues
{
public:
    // Throws std::logic_error naming the first table entry the state does not hold.
    explicit ParamValues (juce::AudioProcessorValueTreeState& state);

    float operator[] (Params::Index index) const noexcept
    {
        return values[(size_t) index]->load (std::memory_order_relaxed);
    }

private:
    std::array<std::atomic<float>*, Params::count> values {};
};
