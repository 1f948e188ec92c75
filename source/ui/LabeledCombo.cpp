#include "LabeledCombo.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr int captionHeight = 16; // pixels
}

LabeledCombo::LabeledCombo (juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                            const juce::String& caption)
{
    const auto& theme = currentTheme();
    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (monoFont (theme.labelSize));
    label.setColour (juce::Label::textColourId, theme.textDim);
    addAndMakeVisible (label);

    box.setMouseClickGrabsKeyboardFocus (false);
    box.addKeyListener (this);
    addAndMakeVisible (box);

    auto* parameter = state.getParameter (paramId);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        box.addItemList (choice->choices, 1);

    // After the items, so that the attachment's first update finds the current choice to select. A box
    // without its parameter is shown but bound to nothing: the framework refuses such a binding.
    if (parameter != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, paramId, box);
}

void LabeledCombo::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto ch = juce::jmin (captionHeight, height);

    label.setBounds (0, 0, width, ch);
    box.setBounds (2, ch + 18, juce::jmax (width - 4, 0), juce::jmax (height - ch - 26, 0));
}

bool LabeledCombo::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (! key.isKeyCode (juce::KeyPress::spaceKey))
        return false;
    box.showPopup();
    return true;
}

void LabeledCombo::paintOverChildren (juce::Graphics& g)
{
    if (box.hasKeyboardFocus (true))
        drawFocusRing (g, getLocalBounds().toFloat());
}
} // namespace lum::ui
