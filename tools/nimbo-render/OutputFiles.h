#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Files appear whole or not at all: they are written beside their target under a temporary name
// and renamed over it only once complete.
namespace OutputFiles
{
// Creates the folder and proves a file can be made in it before any work is done; throws
// RenderError (badOutput) naming the path and the reason.
void checkWritable (const juce::File& target);

// As above, for a folder that files will go into.
void checkWritableFolder (const juce::File& folder);

// writeContent fills the temporary file it is given and says whether it succeeded. Throws
// RenderError (badOutput) when it did not; the target is then untouched and the temporary gone.
void write (const juce::File& target, const std::function<bool (const juce::File&)>& writeContent);
} // namespace OutputFiles
