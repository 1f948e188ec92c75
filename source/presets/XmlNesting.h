#pragma once

#include <juce_core/juce_core.h>

// The framework's XML reader descends one call per element, so a file of elements nested tens of
// thousands deep overflows the stack of whatever thread reads it. Files of ours hold a few levels:
// this looks at the nesting without descending, so a reader can refuse such a file before parsing it.
namespace XmlNesting
{
// True when some element in the text lies more than levels deep (the root is level 1). Comments,
// CDATA, declarations and quoted attribute values are passed over; text that is no XML at all is left
// for the parser to refuse.
bool deeperThan (const juce::String& text, int levels);
} // namespace XmlNesting
