#pragma once

#include <juce_core/juce_core.h>

#include <set>

// What the sound browser keeps for the user across editors and instances: the favourite sounds, and
// the category and author last saved with, offered again by Save As. One small file per user; a
// damaged file reads as nothing kept. Message thread only.
class BrowserMemory
{
public:
    // Beside the presets folder: $XDG_DATA_HOME/LUM/NIMBO/Browser.xml.
    static juce::File defaultFile();

    explicit BrowserMemory (juce::File fileToUse = defaultFile());

    const std::set<juce::String>& favourites() const { return favourite; }
    bool isFavourite (const juce::String& key) const { return favourite.count (key) > 0; }
    const juce::String& lastCategory() const { return category; }
    const juce::String& lastAuthor() const { return author; }

    // Each reads the file again first, so that another instance's changes are kept, then writes it.
    // Returns a one-line error, or an empty string.
    juce::String setFavourite (const juce::String& key, bool isOne);
    juce::String rememberSaved (const juce::String& categorySaved, const juce::String& authorSaved);

    // Reads the file again: another instance may have changed it.
    void reload();

    // Why the file was not read, when it could not be; empty otherwise.
    const juce::String& problem() const { return readProblem; }

    static constexpr juce::int64 maxFileBytes = 1 << 20; // tens of thousands of favourites
    static constexpr int maxNesting = 2;

private:
    juce::String write() const;

    juce::File file;
    std::set<juce::String> favourite;
    juce::String category, author, readProblem;
};
