#include "SettingsMenu.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr int buttonWidth = 84; // pixels
}

SettingsMenu::SettingsMenu()
{
    button.onClick = [this] { menu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button)); };
    line.setFont (sansFont (currentTheme().smallSize + 1.0f, false));
    line.setColour (juce::Label::textColourId, currentTheme().textDim);
    line.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (button);
    addAndMakeVisible (line);
}

juce::PopupMenu SettingsMenu::menu() const
{
    juce::PopupMenu result;
    for (const auto& section : sections)
    {
        if (result.getNumItems() > 0)
            result.addSeparator();
        section (result);
    }
    return result;
}

void SettingsMenu::setStatus (const juce::String& text)
{
    line.setText (text, juce::dontSendNotification);
    line.setTooltip (text);
}

void SettingsMenu::resized()
{
    auto area = getLocalBounds();
    button.setBounds (area.removeFromLeft (buttonWidth).reduced (0, 2));
    line.setBounds (area.withTrimmedLeft (4));
}
} // namespace lum::ui
