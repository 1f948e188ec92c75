#pragma once

#include "HostedInstrument.h"
#include "NotePlan.h"

#include <optional>

// Plays a note plan through the hosted instrument block by block, as a host's offline bounce does; a
// block is cut where a controller falls inside it, so the controller arrives at its own sample.
namespace Renderer
{
struct Result
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    double cpuSeconds = 0.0; // processor time spent inside the instrument
};

// Quieter than this counts as silence when the tail is trimmed.
constexpr float silenceLevel = 3.1623e-5f; // -90 dBFS

// Without a length, renders the notes plus the instrument's tail and cuts the tail where the sound
// has fallen silent.
Result render (HostedInstrument& instrument, const NotePlan& plan, double sampleRate, int blockSize, bool playing,
               std::optional<double> lengthSeconds, const juce::String& label);
} // namespace Renderer
