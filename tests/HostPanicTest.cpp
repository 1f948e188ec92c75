#include "AudioMeasure.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

// The two panics a host sends, through the built VST3: all-sound-off silences at once, with a fade
// no harsher than a note's own start; all-notes-off lets the notes release as their keys would.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr double panicAt = 1.0;

int at (double seconds) { return (int) std::lround (seconds * rate); }

float largestStep (const juce::AudioBuffer<float>& out, int from, int to)
{
    float largest = 0.0f;
    for (int c = 0; c < out.getNumChannels(); ++c)
        largest = std::max (largest, AudioMeasure::largestStep (out.getReadPointer (c), from, to));
    return largest;
}

// A pad of sines, whose own steps from sample to sample are small beside a cut, with a five-second
// release: a chord struck at 0, released at 0.5 s unless held, a ninth note
// at 0.99 s stealing a voice just before the panic.
juce::AudioBuffer<float> padWithPanic (const juce::MidiMessage& panic, bool release, bool steal)
{
    auto plugin = PluginHost::load (rate, blockSize);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (rate, blockSize);
    for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "unison", 1.0f }, { "o2level", 0.0f }, { "arel", 5.0f } })
        PluginHost::setParameter (*plugin, id, value);

    juce::MidiBuffer events;
    for (int note = 48; note < 72; note += 3)
    {
        events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        if (release)
            events.addEvent (juce::MidiMessage::noteOff (1, note), at (0.5));
    }
    if (steal)
        events.addEvent (juce::MidiMessage::noteOn (1, 80, (juce::uint8) 100), at (0.99));
    events.addEvent (panic, at (panicAt));
    return PluginHost::render (*plugin, at (2.0), blockSize, events);
}
} // namespace

TEST (HostPanic, AllSoundOffSilencesWithinTenMillisecondsWithoutAClick)
{
    const struct
    {
        const char* name;
        bool release, steal;
    } cases[] = { { "releasing notes", true, false }, { "held notes", false, false }, { "a voice just stolen", false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto out = padWithPanic (juce::MidiMessage::allSoundOff (1), c.release, c.steal);
        ASSERT_GT (out.getNumSamples(), 0);
        ASSERT_GT (out.getMagnitude (at (panicAt) - 480, 480), 0.01f) << "sounding before the panic";
        EXPECT_LT (out.getMagnitude (at (panicAt + 0.01), at (2.0) - at (panicAt + 0.01)), 3.2e-5f) << "above -90 dBFS";
        // The chord's own onset, eight notes at once, is the clean start to compare with.
        EXPECT_LE (largestStep (out, at (panicAt), at (panicAt + 0.01)), largestStep (out, 0, at (0.02)));
    }
}

TEST (HostPanic, AllNotesOffStillReleases)
{
    const auto out = padWithPanic (juce::MidiMessage::allNotesOff (1), false, false);
    ASSERT_GT (out.getNumSamples(), 0);
    EXPECT_GT (out.getMagnitude (at (1.4), at (0.1)), 0.1f * out.getMagnitude (at (0.9), at (0.1)));
}
