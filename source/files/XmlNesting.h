#pragma once

#include <juce_core/juce_core.h>

// What the framework's XML reader cannot be given. It descends one call per element, so a file of
// elements nested tens of thousands deep overflows the stack of whatever thread reads it; and after a
// processing instruction inside an element, any text that follows sends it round the same loop for
// ever. Files of ours hold a few levels and no such instruction: this finds either without
// descending, so a reader can refuse the file before parsing it.
namespace XmlNesting
{
enum class Hazard { none, tooDeep, instructionInsideElement };

// Too deep when some element lies more than levels deep (the root is level 1). Comments, CDATA,
// declarations and quoted attribute values are passed over; text that is no XML at all is left for
// the parser to refuse.
Hazard hazardIn (const juce::String& text, int levels);
} // namespace XmlNesting
