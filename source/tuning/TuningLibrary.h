#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Where the editor finds tuning files: the user's folder beside the presets, then the folders where
// the instrument's own well-known scales are installed. Read again each time the menu opens.
namespace TuningLibrary
{
// $XDG_DATA_HOME/LUM/NIMBO/Tunings, or ~/.local/share/LUM/NIMBO/Tunings without it.
juce::File userFolder();
// LUM/NIMBO/Tunings in each of $XDG_DATA_DIRS, or in /usr/local/share and /usr/share without it.
juce::Array<juce::File> systemFolders();

struct Entry
{
    juce::File file;
    juce::String title; // a scale's description, else the file's name
    bool isScale = true; // else a keyboard mapping
};

// The .scl and .kbm files of every folder, each folder's sorted by title.
std::vector<Entry> list();
} // namespace TuningLibrary
