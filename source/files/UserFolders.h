#pragma once

#include <juce_core/juce_core.h>

// Where NIMBO keeps what belongs to the user rather than to a project, as the XDG rules place it.
namespace UserFolders
{
// $XDG_DATA_HOME/LUM/NIMBO, or ~/.local/share/LUM/NIMBO: presets, tunings, favourites.
juce::File data();
// $XDG_CONFIG_HOME/LUM/NIMBO, or ~/.config/LUM/NIMBO: how the editor opens.
juce::File config();
} // namespace UserFolders
