#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The build's LV2 bundle run in the small host on Debian's lilv (tests/lilv-host), in a process of its own.
struct LilvResult
{
    juce::AudioBuffer<float> audio;
    juce::StringArray printed;
};

// Runs a script of host commands; a host that fails fails the running test and gives an empty result.
LilvResult runLilvHost (const juce::StringArray& script, double sampleRate, int blockSize);
