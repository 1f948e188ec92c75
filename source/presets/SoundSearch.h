#pragma once

#include "SoundCatalogue.h"

#include <optional>
#include <set>

// Which sounds the browser shows, in which order, and which one the stepping buttons go to next.
namespace SoundSearch
{
// Lower case with the accents taken off, so "éte" finds "Ete" and "Été".
juce::String fold (const juce::String& text);

struct Filter
{
    juce::String category;        // empty for every category
    juce::String text;            // every word must appear in the name, category or author
    bool favouritesFirst = false;
};

// Indices into sounds of those the filter lets through, in the catalogue's order, favourites first
// when asked.
std::vector<size_t> order (const std::vector<SoundCatalogue::Sound>& sounds, const Filter& filter,
                           const std::set<juce::String>& favourites);

// The loadable sound after (direction 1) or before (-1) the current one in the shown order, wrapping
// at the ends; from the first or the last when the current one is not shown. Empty when none loads.
std::optional<size_t> step (const std::vector<SoundCatalogue::Sound>& sounds, const std::vector<size_t>& shown,
                            std::optional<size_t> current, int direction);
} // namespace SoundSearch
