#pragma once

#include "syn/OutputStage.h"

#include <juce_data_structures/juce_data_structures.h>

// The output quality is kept as one property on the root of the saved tree, written only for high
// quality: a standard instance saves exactly the bytes it always has, and earlier builds ignore it.
namespace QualityState
{
using Quality = lum::syn::OutputStage::Quality;

void write (juce::ValueTree& state, Quality quality);

// Standard unless the tree names high quality.
Quality read (const juce::ValueTree& state);
} // namespace QualityState
