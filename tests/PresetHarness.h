#pragma once

#include "presets/PresetLibrary.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

// One of the user's XDG folders of the test's own: the variable points into a fresh temporary folder
// for the object's life, so no test reads or writes a real user's files.
class ScopedUserFolder
{
public:
    explicit ScopedUserFolder (const char* variableToSet)
        : variable (variableToSet),
          base (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("nimbo-user", "", false)),
          previous (juce::SystemStats::getEnvironmentVariable (variable, {})),
          hadPrevious (std::getenv (variable) != nullptr)
    {
        base.createDirectory();
        setenv (variable, base.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedUserFolder()
    {
        if (hadPrevious)
            setenv (variable, previous.toRawUTF8(), 1);
        else
            unsetenv (variable);
        base.setReadOnly (false, true);
        base.deleteRecursively();
    }

    const juce::File& home() const { return base; }

private:
    const char* variable;
    juce::File base;
    juce::String previous;
    bool hadPrevious;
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
