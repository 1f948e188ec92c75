#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The damage hostile XML files carry against readers, one edit at a time at a random place: an entity
// that names itself, a document type naming a device, a quote that swallows the markup after it,
// nesting thousands deep, a processing instruction, a tag closed with another name, character
// references to no character, and lines ended with CR alone.
namespace XmlTricks
{
// The text with one trick applied, no longer than maxBytes.
std::string apply (std::string text, juce::Random& random, size_t maxBytes);
} // namespace XmlTricks
