#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs an action when its menu item is chosen, before the menu reports the choice: a combo box reports
// only a change, so this is how an item chosen again is heard.
class MenuChoice : public juce::PopupMenu::CustomCallback
{
public:
    // An action that selects nothing (Save As..., Delete) is not reported to the box.
    explicit MenuChoice (std::function<void()> chosen, bool selects = true)
        : onChosen (std::move (chosen)), reportsChoice (selects)
    {
    }

    bool menuItemTriggered() override
    {
        onChosen();
        return reportsChoice;
    }

private:
    std::function<void()> onChosen;
    bool reportsChoice;
};
