#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A controller sends a registered or non-registered parameter as its number (CC 101 and 100, or 99
// and 98) and then its value (CC 6 and 38). The VST3 wrapper hands over the controllers of one
// instant sorted by controller number, CC 6 first, so a burst sent in one instant (the MPE
// configuration from a DAW or a controller that starts up) would set the value before the number and
// be lost. Within each instant and channel the numbers are put back before the values, each kind
// keeping its order; every other event stays where it was. Audio thread: no allocation.
namespace RpnBursts
{
void putNumbersFirst (juce::MidiBuffer& midi) noexcept;
} // namespace RpnBursts
