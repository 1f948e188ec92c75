#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A number as our files write it, read strictly: words, trailing junk and "nan" are no number, so a
// damaged value falls back to its default instead of reading as zero as the framework's readers do.
namespace StrictNumber
{
// strtof, so "inf" reads as what it says and the shortest text of a float reads back as that float.
std::optional<float> read (const juce::String& text);
} // namespace StrictNumber
