#pragma once

#include "params/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The control the editor shows for one parameter, captioned and bound to it: a choice box for a choice
// parameter, a knob for every other kind.
std::unique_ptr<juce::Component> makeParameterControl (juce::AudioProcessorValueTreeState& state, const Params::Spec& spec);
