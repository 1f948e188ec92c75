#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Reads one of our small XML files (a preset, the favourites, a settings file) through the file gate
// and expat's check, so the framework's reader only ever sees well-formed text no larger or deeper
// than the format needs: a damaged or hostile file is refused with one line rather than taking the
// host down.
namespace BoundedXml
{
struct Limits
{
    juce::String kind; // what the file should be, for the messages: "a preset"
    juce::int64 maxBytes;
    int maxLevels; // the root element is level 1
};

struct Result
{
    std::unique_ptr<juce::XmlElement> xml; // set when the file could be read
    juce::String error;                    // one line for the user otherwise
};

// Errors are one line, to follow a name or a colon.
Result read (const juce::File& file, Limits limits);
Result parse (const juce::String& text, const Limits& limits);

// Written under a hidden temporary name and renamed when complete, so a crash never leaves half a
// file under the real name. Returns a one-line error, or an empty string.
juce::String write (const juce::XmlElement& xml, const juce::File& file);
} // namespace BoundedXml
