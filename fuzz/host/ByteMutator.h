#pragma once

#include <juce_core/juce_core.h>

// Damages a block as storage, transfers and faulty writers do: flipped bits, overwritten bytes and
// 64-bit fields, stretches cut, repeated or inserted. Half the edits land in the last 40 bytes, where
// the VST3 layer keeps its trailer; sizes written there are the ones that matter at its edges.
class ByteMutator
{
public:
    explicit ByteMutator (juce::int64 seed) : random (seed) {}

    juce::MemoryBlock mutate (const juce::MemoryBlock& original);

private:
    size_t position (size_t size);
    void applyOne (juce::MemoryBlock& block);

    juce::Random random;
};
