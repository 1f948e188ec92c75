#pragma once

#include "NotePlan.h"

namespace MidiFileInput
{
// Reads a standard MIDI file of type 0 or 1: every track's channel messages merged in time, and the
// tempo map from its tempo events. Throws RenderError (badMidi) for a missing, unreadable or note-less file.
NotePlan load (const juce::File& file);
} // namespace MidiFileInput
