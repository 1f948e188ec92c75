#pragma once

#include "PresetFile.h"

#include <juce_core/juce_core.h>

// The folder of user presets shared by the VST3, the LV2 and the app: one file per sound, named after
// it. Read again on every listing, so files copied in by hand appear. Message thread only.
class PresetLibrary
{
public:
    // $XDG_DATA_HOME/LUM/NIMBO/Presets, or ~/.local/share/LUM/NIMBO/Presets without it.
    static juce::File defaultFolder();

    explicit PresetLibrary (juce::File folderToUse = defaultFolder());

    const juce::File& folder() const { return root; }

    // The names of the presets in the folder, sorted as a person reads them.
    juce::StringArray names() const;
    juce::File fileFor (const juce::String& name) const;
    bool contains (const juce::String& name) const;

    PresetFile::ReadResult load (const juce::String& name) const;

    // Each returns a one-line error, or an empty string. Names are made safe first; the preset keeps
    // the safe name.
    juce::String save (const juce::String& name, const Presets::Preset& preset) const;
    juce::String rename (const juce::String& from, const juce::String& to) const;
    juce::String remove (const juce::String& name) const;

    // Opens the folder in the desktop's file manager, creating it first.
    void reveal() const;

private:
    juce::File root;
};
