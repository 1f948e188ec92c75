#pragma once

#include "NotePlan.h"

namespace MidiFileInput
{
// Reads a standard MIDI file of type 0 or 1: every track's channel messages merged in time, and the
// tempo map from its tempo events. Throws RenderError (badMidi) for a missing, unreadable, damaged or
// note-less file, one that is no regular file, or one whose time division cannot place its notes.
NotePlan load (const juce::File& file);
} // namespace MidiFileInput
