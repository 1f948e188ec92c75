#pragma once

#include "NimboProcessor.h"
#include "compare/CompareBar.h"
#include "editor/DisplayBand.h"
#include "editor/EditHistory.h"
#include "editor/EffectsPage.h"
#include "editor/PresetBox.h"
#include "editor/SoundBrowser.h"
#include "learn/LearnOverlay.h"
#include "mpe/MpeMenu.h"
#include "tuning/TuningMenu.h"
#include "ui/DesignCanvas.h"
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

// The plug-in window: title header with the page switch, the instance's settings menu, quality switch,
// meter, the sound browser's button and the preset box between previous and next; below it one of two
// pages, a grid of one control per parameter over a band of pictures of the sound, or the effects; and an
// on-screen keyboard. Designed at 900 x 660 and shown at a zoom of 75 to 300 % (times the host's scale),
// never larger than the screen. Nothing repaints on a clock: each control, the switch, the meter, the
// pictures and the keyboard repaint themselves when what they show changes, and the clocks of the last
// three sleep while it holds still.
class NimboEditor : public juce::AudioProcessorEditor,
                    private juce::ChangeListener,
                    private juce::AsyncUpdater
{
public:
    explicit NimboEditor (NimboProcessor& p);
    ~NimboEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Undo, redo and the zoom keys while the window has the focus; every other key is left to the host.
    bool keyPressed (const juce::KeyPress& key) override;
    // The host's scale: the zoom is shown on top of it, and may now have to be smaller to fit.
    void setScaleFactor (float hostScale) override;

    // Shows the design at one of the zoom steps, or at the largest that fits the screen when that is
    // smaller. The musician's choice is remembered for the editors opened after.
    void setZoom (float zoom, bool remember);
    float zoom() const { return canvas.zoom(); }
    float chosenZoom() const { return chosen; }

    static constexpr int designWidth = 900, designHeight = 660; // pixels

private:
    void layOut();
    void showPage (bool effects);
    void sleepWhileStill();
    void paintBackground (juce::Graphics& g) const;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    float largestZoomThatFits() const;
    void handleAsyncUpdate() override { setZoom (chosen, false); }
    void addZoomMenu();

    NimboProcessor& processorRef;
    lum::ui::DesignCanvas canvas { designWidth, designHeight };
    float chosen = 1.0f;
    std::vector<std::unique_ptr<juce::Component>> controls;
    // Declared before the children that draw with it, so it outlives them.
    lum::ui::LumLookAndFeel lnf;
    EditHistory history { processorRef };
    lum::ui::InlineDialog dialog;
    BrowserMemory browserMemory;
    PresetBox presetBox;
    SoundBrowser browser { processorRef.loadedPreset, browserMemory };
    juce::TextButton browseButton { "BROWSE" }, previousButton { "<" }, nextButton { ">" };
    lum::ui::MeterComponent meter;
    juce::MidiKeyboardComponent keyboard;
    DisplayBand band;
    lum::ui::TwoStateSwitch qualitySwitch { "STD", "HIGH" };
    lum::ui::SettingsMenu settingsMenu;
    lum::ui::FilePanel filePanel;
    TuningMenu tuningMenu { processorRef.tuning, settingsMenu, dialog, filePanel };
    MpeMenu mpeMenu { processorRef.mpeZone(), settingsMenu };
    CompareBar compareBar { processorRef.slots, history };
    lum::ui::TwoStateSwitch pageSwitch { "SYNTH", "FX" };
    EffectsPage effectsPage;
    std::unique_ptr<LearnOverlay> learnOverlay;
    lum::ui::PaintCache background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimboEditor)
};
