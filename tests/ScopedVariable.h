#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// An environment variable set for as long as it lives, then as it was.
struct ScopedVariable
{
    ScopedVariable (const char* variable, const juce::File& value) : name (variable), had (getenv (variable) != nullptr)
    {
        if (had)
            before = getenv (variable);
        setenv (name, value.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedVariable()
    {
        if (had)
            setenv (name, before.toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    ScopedVariable (const ScopedVariable&) = delete;
    ScopedVariable& operator= (const ScopedVariable&) = delete;

    const char* name;
    bool had;
    juce::String before;
};
