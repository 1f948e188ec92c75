#pragma once

#include "NimboProcessor.h"
#include "editor/DisplayBand.h"
#include "editor/EditHistory.h"
#include "editor/PresetBox.h"
#include "mpe/MpeMenu.h"
#include "tuning/TuningMenu.h"
#include "ui/FilePanel.h"
#include "ui/InlineDialog.h"
#include "ui/LumLookAndFeel.h"
#include "ui/MeterComponent.h"
#include "ui/PaintCache.h"
#include "ui/SettingsMenu.h"
#include "ui/TwoStateSwitch.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>
#include <vector>

// The plug-in window: title header with the instance's settings menu, quality switch, meter and preset
// box, a grid of one control per parameter, a band of pictures of the sound, and an on-screen
// keyboard. Fixed at 900 x 660. Nothing repaints on a clock: each control, the switch, the meter, the
// pictures and the keyboard repaint themselves when what they show changes.
class NimboEditor : public juce::AudioProcessorEditor,
                    private juce::ChangeListener
{
public:
    explicit NimboEditor (NimboProcessor& p);
    ~NimboEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Undo and redo while the window has the focus; every other key is left to the host.
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void paintBackground (juce::Graphics& g) const;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::vector<std::unique_ptr<juce::Component>> controls;
    NimboProcessor& processorRef;
    // Declared before the children that draw with it, so it outlives them.
    lum::ui::LumLookAndFeel lnf;
    EditHistory history { processorRef };
    lum::ui::InlineDialog dialog;
    PresetBox presetBox;
    lum::ui::MeterComponent meter;
    juce::MidiKeyboardComponent keyboard;
    DisplayBand band;
    lum::ui::TwoStateSwitch qualitySwitch { "STD", "HIGH" };
    lum::ui::SettingsMenu settingsMenu;
    lum::ui::FilePanel filePanel;
    TuningMenu tuningMenu { processorRef, settingsMenu, dialog, filePanel };
    MpeMenu mpeMenu { processorRef, settingsMenu };
    lum::ui::PaintCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimboEditor)
};
