#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <vector>

// Where the editor finds tuning files: the user's folder beside the presets, then the folders where
// the instrument's own well-known scales are installed. Listed again each time the menu opens.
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

// The .scl and .kbm files of every folder, each folder's sorted by title. A scale is read for its title
// only when it is new or its size or modification time changed since the last listing: the menu opens
// on the message thread, and a folder of many scales would be read and parsed at every click.
class Listing
{
public:
    // A scale file's text; a test counts the reads through it.
    using Reader = std::function<juce::String (const juce::File&)>;
    explicit Listing (Reader reader = readScaleText);

    std::vector<Entry> entries();

private:
    static juce::String readScaleText (const juce::File& file);

    struct Seen
    {
        juce::Time modified;
        juce::int64 bytes = 0;
        juce::String title;
    };

    // The scale's description, kept from the last listing while the file's size and time are as then.
    juce::String scaleTitle (const juce::DirectoryEntry& found, std::map<juce::String, Seen>& nowSeen);

    Reader readScale;
    std::map<juce::String, Seen> seen; // by full path: the scales of the last listing
};
} // namespace TuningLibrary
