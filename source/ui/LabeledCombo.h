#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lum::ui
{
// A captioned choice box listing the choices of one choice parameter, bound to it, ringed while it has
// the keyboard's focus.
class LabeledCombo : public juce::Component,
                     private juce::KeyListener
{
public:
    LabeledCombo (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, const juce::String& caption);
    ~LabeledCombo() override = default;

    void resized() override;
    using juce::Component::keyPressed;
    void paintOverChildren (juce::Graphics& g) override;
    void focusOfChildComponentChanged (FocusChangeType) override { repaint(); }

private:
    // Space opens the focused box, as Enter does.
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    juce::Label label;
    juce::ComboBox box;
    // Declared last so it is destroyed first: no parameter change reaches a half-destroyed box.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledCombo)
};
} // namespace lum::ui
