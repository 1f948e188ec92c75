#pragma once

#include "SoundSlots.h"
#include "editor/EditHistory.h"
#include "ui/TwoStateSwitch.h"

// The header's A|B switch and the arrow that copies the shown slot to the other. A switch is one step
// of the editor's undo; the slots tell the switch whenever the shown one changes, by undo or a
// restored state too.
class CompareBar : public juce::Component,
                   private juce::ChangeListener
{
public:
    CompareBar (SoundSlots& slots, EditHistory& history);
    ~CompareBar() override;

    void resized() override;

private:
    void swap();
    void changeListenerCallback (juce::ChangeBroadcaster*) override { showSlot(); }
    void showSlot();

    SoundSlots& slots;
    EditHistory& history;
    lum::ui::TwoStateSwitch ab { "A", "B" };
    juce::TextButton copy;
};
