/*
 * Resolves the per-user data and config folders from the XDG environment variables, falling back
 * to fixed paths under the home directory, and appends LUM/NIMBO to each.
 */
#include "UserFolders.h"

namespace UserFolders
{
namespace
{
juce::File ours (const char* variable, const char* fallback)
{
    // An unset variable gives an empty string, which is not absolute, so it also takes the
    // fallback: with XDG_CONFIG_HOME unset, config() is ~/.config/LUM/NIMBO.
    auto base = juce::SystemStats::getEnvironmentVariable (variable, {});
    // The XDG rules ignore a relative path.
    if (! juce::File::isAbsolutePath (base))
        base = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallback).getFullPathName();
    return juce::File (base).getChildFile ("LUM").getChildFile ("NIMBO");
}
} // namespace

juce::File data() { return ours ("XDG_DATA_HOME", ".local/share"); }
juce::File config() { return ours ("XDG_CONFIG_HOME", ".config"); }
} // namespace UserFolders
