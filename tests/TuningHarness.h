#pragma once

#include "AudioMeasure.h"
#include "NimboProcessor.h"
#include "PluginHost.h"
#include "StateHarness.h"

#include <cmath>

// The instrument playing a plain sine in a tuning, and the tunings the tests play.
namespace TuningHarness
{
inline constexpr double rate = 48000.0;
inline constexpr int blockSize = 512;

// One of the tunings that ship with the instrument, by file name.
inline juce::String shipped (const char* fileName)
{
    return juce::File (NIMBO_TUNINGS).getChildFile (fileName).loadFileAsString();
}

// A scale of n equal steps to the octave, in cents.
inline juce::String equalSteps (int n)
{
    juce::String text ("! written by the test\n" + juce::String (n) + " equal steps\n" + juce::String (n) + "\n");
    for (int i = 1; i <= n; ++i)
        text << juce::String (1200.0 * i / n, 9) << "\n";
    return text;
}

// A mapping in the Scala order: size, first key, last key, middle key, reference key and frequency,
// formal octave, then the pattern.
inline juce::String mapping (int size, int middle, int reference, double hz, int octave, const juce::String& pattern)
{
    return "! written by the test\n" + juce::String (size) + "\n0\n127\n" + juce::String (middle) + "\n"
           + juce::String (reference) + "\n" + juce::String (hz, 6) + "\n" + juce::String (octave) + "\n"
           + juce::StringArray::fromTokens (pattern, " ", "").joinIntoString ("\n") + "\n";
}

struct SinePlayer
{
    SinePlayer (const juce::String& scale, const juce::String& keyMapping,
                std::initializer_list<std::pair<const char*, float>> settings = {})
    {
        StateHarness::setToDefaults (processor);
        for (const auto& [id, value] : { std::pair<const char*, float> { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f },
                                         { "cutoff", 20000.0f }, { "reso", 0.0f }, { "envamt", 0.0f }, { "aatk", 0.001f },
                                         { "asus", 1.0f }, { "arel", 0.001f }, { "drive", 0.0f } })
            StateHarness::setPlainValue (processor, id, value);
        for (const auto& [id, value] : settings)
            StateHarness::setPlainValue (processor, id, value);
        processor.prepareToPlay (rate, blockSize);
        if (scale.isNotEmpty())
        {
            EXPECT_EQ (processor.tuning.loadScale (scale), "");
        }
        if (keyMapping.isNotEmpty())
        {
            EXPECT_EQ (processor.tuning.loadMapping (keyMapping), "");
        }
    }

    juce::AudioBuffer<float> play (const juce::MidiBuffer& events, double seconds)
    {
        return PluginHost::render (processor, (int) (seconds * rate), blockSize, events);
    }

    NimboProcessor processor;
};

inline juce::MidiBuffer keyHeld (int key)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
    return midi;
}

// The pitch heard from one moment to another of a render.
inline double pitchBetween (const juce::AudioBuffer<float>& audio, double fromSeconds, double toSeconds)
{
    return AudioMeasure::spectralFrequency (audio.getReadPointer (0), (int) (fromSeconds * rate), (int) (toSeconds * rate), rate);
}
} // namespace TuningHarness
