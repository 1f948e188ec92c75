#pragma once

#include <juce_core/juce_core.h>

// The Standalone app's settings file (its audio setup and the sound it played last) is read by the
// framework, whose XML reader recurses, follows a document type's file and waits on a pipe: a bad file
// would take the app down or hang it at every start. A file that does not pass the file gate and
// expat's check (the audio setup kept in it as text included) is renamed aside before the framework
// sees it, so the app starts afresh and the file is still there.
namespace AppSettingsFile
{
// A few levels of settings with the audio setup inside; the saved sound is base64 text, tunings and all.
constexpr juce::int64 maxBytes = 16 << 20;
constexpr int maxNesting = 8;

// Returns one line saying what was set aside and why, or an empty string when the file is fine (or
// absent).
juce::String setAsideIfUnreadable (const juce::File& settings);
} // namespace AppSettingsFile
