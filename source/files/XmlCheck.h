#pragma once

#include <juce_core/juce_core.h>

// What every XML text of ours passes before the framework's reader sees it. That reader descends one
// call per element, expands entities by recursion, reads the file a document type names and loops for
// ever on a processing instruction inside an element; expat reads without recursion, so it goes first.
// No NIMBO file has a document type or a processing instruction, so either is refused outright.
namespace XmlCheck
{
// An empty string when the text is well-formed and no element lies deeper than maxLevels (the root is
// level 1); otherwise one line that reads after a colon. kind names what the file should be: "a preset".
juce::String problemIn (const juce::String& text, int maxLevels, const juce::String& kind);
} // namespace XmlCheck
