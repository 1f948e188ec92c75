#pragma once

#include "PresetLibrary.h"

#include <vector>

// Every sound a musician can choose, for the browser and the stepping buttons: the factory sounds in
// program order, then the user's preset files as the folder lists them. Message thread only.
namespace SoundCatalogue
{
struct Sound
{
    juce::String name, category, author;
    int factoryProgram = -1; // a user preset when negative
    juce::String problem;    // why a user file cannot be loaded; empty when it can

    bool isFactory() const { return factoryProgram >= 0; }
    bool canLoad() const { return problem.isEmpty(); }
    // How the favourites name it: factory and user sounds may share a name.
    juce::String key() const { return (isFactory() ? "factory/" : "user/") + name; }
};

// Reads every file of the folder: a damaged or hostile one is listed with its problem, never loaded.
std::vector<Sound> gather (const std::vector<Presets::Preset>& factory, const PresetLibrary& library);
} // namespace SoundCatalogue
