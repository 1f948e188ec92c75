#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs an action when its menu item is chosen, before the menu reports the choice: a combo box reports
// only a change, so this is how an item chosen again is heard.
class MenuChoice : public juce::PopupMenu::CustomCallback
{
public:
    explicit MenuChoice (std::function<void()> chosen) : onChosen (std::move (chosen)) {}

    bool menuItemTriggered() override
    {
        onChosen();
        return true;
    }

private:
    std::function<void()> onChosen;
};
