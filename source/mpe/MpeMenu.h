#pragma once

#include "NimboProcessor.h"
#include "ui/SettingsMenu.h"

// MPE's part of the editor's settings menu (off, lower or upper zone, and the member bend range), and
// the header's "MPE" sign while it is on. A controller's configuration message can switch MPE from
// the audio thread, which cannot tell the window: the sign looks a few times a second and repaints
// only when the setting has changed.
class MpeMenu : public juce::Component,
                private juce::Timer
{
public:
    MpeMenu (NimboProcessor& processor, lum::ui::SettingsMenu& menu);

    // Semitones the menu offers for the member channels' bend.
    static constexpr int bendRanges[] = { 12, 24, 36, 48, 60, 72, 96 };

    void resized() override;

private:
    void addTo (juce::PopupMenu& menu);
    void timerCallback() override;

    NimboProcessor& processor;
    juce::Label sign { {}, "MPE" };
};
