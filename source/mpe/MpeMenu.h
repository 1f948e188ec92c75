#pragma once

#include "MpeZone.h"
#include "ui/SettingsMenu.h"

// MPE's part of the editor's settings menu (off, lower or upper zone, and the member bend range), and
// the header's "MPE" sign while it is on. The zone tells the sign of every change, the player's
// configuration messages on the audio thread included.
class MpeMenu : public juce::Component,
                private juce::ChangeListener
{
public:
    MpeMenu (MpeZone& zone, lum::ui::SettingsMenu& menu);
    ~MpeMenu() override;

    // Semitones the menu offers for the member channels' bend.
    static constexpr int bendRanges[] = { 12, 24, 36, 48, 60, 72, 96 };

    void resized() override;

private:
    void addTo (juce::PopupMenu& menu);
    void changeListenerCallback (juce::ChangeBroadcaster*) override { showSign(); }
    void showSign();

    MpeZone& zone;
    juce::Label sign { {}, "MPE" };
};
