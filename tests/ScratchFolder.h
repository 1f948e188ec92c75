#pragma once

#include <juce_core/juce_core.h>

// A fresh folder for a test's files, removed with everything in it when the test ends.
struct ScratchFolder
{
    explicit ScratchFolder (const char* name = "nimbo-test")
        : file (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, "", false))
    {
        file.createDirectory();
    }

    ~ScratchFolder() { file.deleteRecursively(); }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const juce::File file;
};
