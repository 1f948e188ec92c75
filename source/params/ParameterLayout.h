#pragma once

#include "params/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Params
{
// The host's parameters, one per entry of the table, in its order.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

// How an entry's plain values map to the host's 0 to 1, whatever its kind.
juce::NormalisableRange<float> rangeOf (const Spec& spec);

// Value-to-text rules; the int argument is the host's maximum length, which they ignore.
juce::String percentText (float value, int maximumLength);
juce::String timeText (float value, int maximumLength);
juce::String plainText (float value, int maximumLength);        // a bare number, such as a filter's Q
juce::String cutoffText (float value, int maximumLength);
juce::String lfoRateText (float value, int maximumLength);
juce::String decibelText (float value, int maximumLength);
} // namespace Params
