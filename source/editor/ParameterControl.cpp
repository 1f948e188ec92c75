#include "ParameterControl.h"

#include "ui/LabeledCombo.h"
#include "ui/LabeledKnob.h"

std::unique_ptr<juce::Component> makeParameterControl (juce::AudioProcessorValueTreeState& state, const Params::Spec& spec)
{
    if (spec.kind == Params::Kind::choice)
        return std::make_unique<lum::ui::LabeledCombo> (state, spec.id, spec.caption);
    return std::make_unique<lum::ui::LabeledKnob> (state, spec.id, spec.caption);
}
