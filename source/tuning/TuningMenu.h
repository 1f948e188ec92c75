#pragma once

#include "InstanceTuning.h"
#include "TuningFile.h"
#include "TuningLibrary.h"
#include "ui/FilePanel.h"
#include "ui/InlineDialog.h"
#include "ui/SettingsMenu.h"

// The tuning's part of the editor's settings menu: the scales and mappings found in the tuning folders,
// a file chosen anywhere, and standard tuning. The menu's line names the tuning while one is loaded. A
// file that cannot be used is refused with one line in the window and the tuning stays as it was.
class TuningMenu : private juce::ChangeListener
{
public:
    TuningMenu (InstanceTuning& tuning, lum::ui::SettingsMenu& menu, lum::ui::InlineDialog& dialog,
                lum::ui::FilePanel& filePanel);
    ~TuningMenu() override;

    void loadScaleFile (const juce::File& file);
    void loadMappingFile (const juce::File& file);

private:
    void addTo (juce::PopupMenu& menu);
    void load (const juce::File& file, const TuningFile::Read& read,
               const std::function<juce::String (const juce::String&)>& apply);
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    InstanceTuning& tuning;
    lum::ui::SettingsMenu& settings;
    lum::ui::InlineDialog& dialog;
    lum::ui::FilePanel& files;
    juce::File lastFolder;
    TuningLibrary::Listing library;
};
