#pragma once

#include "presets/PresetLibrary.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

// A preset folder of the test's own: XDG_DATA_HOME points into a fresh temporary folder for the
// fixture's life, so no test reads or writes a real user's presets.
class ScopedPresetFolder
{
public:
    ScopedPresetFolder()
        : base (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("nimbo-presets", "", false)),
          previous (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {})),
          hadPrevious (std::getenv ("XDG_DATA_HOME") != nullptr)
    {
        base.createDirectory();
        setenv ("XDG_DATA_HOME", base.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedPresetFolder()
    {
        if (hadPrevious)
            setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        else
            unsetenv ("XDG_DATA_HOME");
        folder().setReadOnly (false, true);
        base.deleteRecursively();
    }

    juce::File folder() const { return PresetLibrary::defaultFolder(); }
    juce::File file (const juce::String& name) const { return folder().getChildFile (name + PresetFile::extension); }
    const juce::File& dataHome() const { return base; }

private:
    juce::File base;
    juce::String previous;
    bool hadPrevious;
};
