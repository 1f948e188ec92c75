#pragma once

#include "params/ParamTable.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// The saved state: the framework's value tree of the parameters, one "PARAM" child per parameter,
// with the format's version as a property of the root that builds before it ignore. A block without
// that property is of the first format. Each format adds parameters and nothing else: what a block of
// any format holds keeps its meaning forever. What the instance keeps besides its parameters rides on
// the same root as properties of its own, with rules of its own (InstanceSettings).
namespace StateFormat
{
extern const juce::Identifier versionProperty;

// The newest format the table describes: the one its last-added parameters came with.
int currentVersion (const std::vector<Params::Spec>& table);

// The format a block's tree says it was written in; anything unreadable counts as the first.
int versionOf (const juce::ValueTree& tree);

// Replaces destData with the parameter state's bytes, marked with the table's current format.
void write (const juce::ValueTree& state, const std::vector<Params::Spec>& table, juce::MemoryBlock& destData);

// The tree to hand to the parameter state for a saved block, or an invalid tree when the block must be
// ignored. A parameter the block does not mention keeps its current value when its format already
// had it (the host left it out on purpose) and takes its default when it came later (the sound was
// saved before the parameter existed, so it must not keep a value set elsewhere).
juce::ValueTree read (const void* data, size_t numBytes, const std::vector<Params::Spec>& table,
                      const std::function<float (const Params::Spec&)>& currentValue);
} // namespace StateFormat
