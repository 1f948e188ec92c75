#pragma once

#include "KnobSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lum::ui
{
// A captioned rotary knob with a typeable value box, bound to one parameter of the state, ringed while
// it has the keyboard's focus.
class LabeledKnob : public juce::Component
{
public:
    LabeledKnob (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::String& caption);
    ~LabeledKnob() override = default;

    void lookAndFeelChanged() override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;
    void focusOfChildComponentChanged (FocusChangeType) override { repaint(); }

private:
    KnobSlider slider;
    juce::Label label;
    // Declared last so it is destroyed first: no parameter change reaches a half-destroyed slider.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledKnob)
};
} // namespace lum::ui
