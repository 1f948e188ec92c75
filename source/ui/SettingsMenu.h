#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace lum::ui
{
// The header's menu of what an instance keeps besides its sound, and one line beside it saying what
// is set. Each kind of setting adds its own section of items each time the menu opens.
class SettingsMenu : public juce::Component
{
public:
    SettingsMenu();

    std::vector<std::function<void (juce::PopupMenu&)>> sections;

    // The menu as it opens now, sections separated.
    juce::PopupMenu menu() const;
    void setStatus (const juce::String& text);
    juce::String status() const { return line.getText(); }

    void resized() override;

private:
    juce::TextButton button { "SETTINGS" };
    juce::Label line;
};
} // namespace lum::ui
