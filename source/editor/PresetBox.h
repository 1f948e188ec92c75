#pragma once

#include "EditHistory.h"
#include "presets/BrowserMemory.h"
#include "presets/LoadedPreset.h"
#include "presets/PresetLibrary.h"
#include "ui/InlineDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's preset box: the factory sounds, then the user's presets by name, then Browse...,
// Save As..., Rename..., Delete and Open Presets Folder. It shows the loaded sound's name, marked " *" once any
// parameter differs from what the load left, however it changed: the loaded preset tells it. Every load is
// one undoable step.
class PresetBox : public juce::ComboBox,
                  private juce::ChangeListener
{
public:
    // What the box asks of the instrument: a factory program or a user preset loaded, and the sound as
    // it is now under a name.
    struct Sounds
    {
        std::function<void (int program)> loadProgram;
        std::function<void (const juce::String& name, const Presets::Preset& preset)> loadPreset;
        std::function<Presets::Preset (const juce::String& name)> current;
    };

    PresetBox (LoadedPreset& loaded, Sounds sounds, EditHistory& history, lum::ui::InlineDialog& dialog,
               BrowserMemory& memory, PresetLibrary library = PresetLibrary());
    ~PresetBox() override;

    // The folder is read again each time the box opens, so files copied in by hand appear.
    void showPopup() override;

    // Brings the shown name and mark up to date with the loaded preset.
    void refresh();

    // Each one undoable step, which also brings back the name of the sound loaded before.
    void loadFactory (int index);
    void loadUser (const juce::String& name);

    // What Browse... does.
    std::function<void()> onBrowse;

    static constexpr int firstUserId = 1001;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }
    void rebuild();

    void recordLoad (const std::function<void()>& load);
    void saveAs();
    void save (const lum::ui::InlineDialog::SoundDetails& details);
    void renameLoaded();
    void deleteLoaded();

    LoadedPreset& loaded;
    Sounds sounds;
    EditHistory& history;
    lum::ui::InlineDialog& dialog;
    BrowserMemory& memory;
    PresetLibrary library;
};
