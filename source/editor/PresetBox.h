#pragma once

#include "EditHistory.h"
#include "NimboProcessor.h"
#include "presets/BrowserMemory.h"
#include "presets/PresetLibrary.h"
#include "ui/InlineDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's preset box: the factory sounds, then the user's presets by name, then Browse...,
// Save As..., Rename..., Delete and Open Presets Folder. It shows the loaded sound's name, marked " *" once any
// parameter differs from what the load left, however it changed. Every load is one undoable step.
class PresetBox : public juce::ComboBox,
                  private juce::Timer
{
public:
    PresetBox (NimboProcessor& processor, EditHistory& history, lum::ui::InlineDialog& dialog, BrowserMemory& memory,
               PresetLibrary library = PresetLibrary());
    ~PresetBox() override;

    // The folder is read again each time the box opens, so files copied in by hand appear.
    void showPopup() override;

    // Brings the shown name and mark up to date with the processor.
    void refresh();

    // Each one undoable step, which also brings back the name of the sound loaded before.
    void loadFactory (int index);
    void loadUser (const juce::String& name);

    // What Browse... does.
    std::function<void()> onBrowse;

    static constexpr int firstUserId = 1001;

private:
    void timerCallback() override { refresh(); }
    void rebuild();

    void recordLoad (const std::function<void()>& load);
    void saveAs();
    void save (const lum::ui::InlineDialog::SoundDetails& details);
    void renameLoaded();
    void deleteLoaded();

    NimboProcessor& processor;
    EditHistory& history;
    lum::ui::InlineDialog& dialog;
    BrowserMemory& memory;
    PresetLibrary library;
};
