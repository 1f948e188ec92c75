#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter state keeps, for each parameter, the plain value of its 0 to 1 value, and a restore sets
// the 0 to 1 value nearest to the saved plain value. For about one cutoff in a hundred that lands one
// interval away, so a project's bytes changed on every reload. Among the 0 to 1 values a few float
// steps around, one gives back exactly the saved value for every value a build can save.
namespace ExactRestore
{
// Sets each parameter the tree names to the 0 to 1 value that the parameter state turns back into
// exactly the saved plain value, so that restoring the tree afterwards finds every value in place. A
// value the parameter cannot hold (253 Hz exactly, written by hand) takes the nearest one it can, which
// then restores exactly; a value outside the range takes the range's end. A parameter whose 0 to 1 value
// is not its plain value's (a host moved a switch to 0.28) is set too, so the host reads the saved value.
// The tree's values are changed to what the parameters then hold.
void setSavedValues (juce::AudioProcessorValueTreeState& state, juce::ValueTree& tree);
} // namespace ExactRestore
