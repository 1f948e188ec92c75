#pragma once

#include "SoundSlots.h"
#include "editor/EditHistory.h"
#include "ui/TwoStateSwitch.h"

// The header's A|B switch and the arrow that copies the shown slot to the other. A switch is one step
// of the editor's undo; a restored state may change the slot while the window is open, so the switch
// looks a few times a second.
class CompareBar : public juce::Component,
                   private juce::Timer
{
public:
    CompareBar (SoundSlots& slots, EditHistory& history);

    void resized() override;

private:
    void swap();
    void timerCallback() override;

    SoundSlots& slots;
    EditHistory& history;
    lum::ui::TwoStateSwitch ab { "A", "B" };
    juce::TextButton copy;
};
