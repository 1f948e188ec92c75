#pragma once

#include "ScopedVariable.h"
#include "presets/PresetLibrary.h"

#include <juce_core/juce_core.h>

// One of the user's XDG folders of the test's own: the variable points into a fresh temporary folder
// for the object's life, so no test reads or writes a real user's files.
class ScopedUserFolder
{
public:
    explicit ScopedUserFolder (const char* variableToSet)
        : base (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("nimbo-user", "", false)),
          variable (variableToSet, base)
    {
        base.createDirectory();
    }

    ~ScopedUserFolder()
    {
        base.setReadOnly (false, true);
        base.deleteRecursively();
    }

    const juce::File& home() const { return base; }

private:
    juce::File base;
    ScopedVariable variable;
};

// A preset folder of the test's own, under XDG_DATA_HOME.
class ScopedPresetFolder : public ScopedUserFolder
{
public:
    ScopedPresetFolder() : ScopedUserFolder ("XDG_DATA_HOME") {}

    juce::File folder() const { return PresetLibrary::defaultFolder(); }
    juce::File file (const juce::String& name) const { return folder().getChildFile (name + PresetFile::extension); }
    const juce::File& dataHome() const { return home(); }
};
