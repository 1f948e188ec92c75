#pragma once

#include "CcMapping.h"

// The learned controllers a new instance starts with, kept for the user in the config folder. A
// missing, damaged or foreign file means none.
namespace DefaultMappings
{
juce::File file();
std::vector<CcMapping> load (const juce::StringArray& knownIds);
// A one-line error, or an empty string.
juce::String save (const std::vector<CcMapping>& mappings);
} // namespace DefaultMappings
