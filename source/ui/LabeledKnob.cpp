#include "LabeledKnob.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr int captionHeight = 16; // pixels
constexpr int valueBoxWidth = 72; // pixels
constexpr int valueBoxHeight = 16; // pixels

// The caption keeps its own font and colour whatever label colour the look and feel would give it.
void styleCaption (juce::Label& label)
{
    label.setFont (monoFont (currentTheme().labelSize));
    label.setColour (juce::Label::textColourId, currentTheme().textDim);
}
} // namespace

LabeledKnob::LabeledKnob (juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                          const juce::String& caption)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, valueBoxWidth, valueBoxHeight);
    addAndMakeVisible (slider);

    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    styleCaption (label);
    addAndMakeVisible (label);

    // A knob without its parameter is shown but bound to nothing: the framework refuses such a binding.
    if (state.getParameter (paramId) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, slider);
}

void LabeledKnob::lookAndFeelChanged()
{
    styleCaption (label);
}

void LabeledKnob::resized()
{
    auto area = getLocalBounds();
    label.setBounds (area.removeFromTop (captionHeight));
    slider.setBounds (area);
}

void LabeledKnob::paintOverChildren (juce::Graphics& g)
{
    if (slider.hasKeyboardFocus (true))
        drawFocusRing (g, getLocalBounds().toFloat());
}
} // namespace lum::ui
