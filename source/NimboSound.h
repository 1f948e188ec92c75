#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The instrument's only sound: every voice plays every note on every channel.
struct NimboSound : public juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
