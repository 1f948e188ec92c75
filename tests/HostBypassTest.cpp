#include "AudioMeasure.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The host's bypass through the built bundles: silent while it is on, and the instrument still follows
// the keys, the pedal and the panic meanwhile, so switching it off reveals exactly the notes still held
// (or held by the pedal) and never one whose key was let go.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480; // 10 ms
constexpr double bypassOn = 0.3, bypassOff = 0.7;

int at (double seconds) { return (int) std::lround (seconds * rate); }

double rms (const juce::AudioBuffer<float>& out, double from, double to)
{
    double sum = 0.0;
    for (int c = 0; c < out.getNumChannels(); ++c)
        for (int i = at (from); i < at (to); ++i)
            sum += (double) out.getSample (c, i) * out.getSample (c, i);
    return std::sqrt (sum / (out.getNumChannels() * (at (to) - at (from))));
}

// Renders 2.5 s with the bypass on from 0.3 s to 0.7 s, as a host switches it between blocks.
juce::AudioBuffer<float> renderWithBypass (juce::AudioPluginInstance& plugin, const juce::MidiBuffer& events)
{
    auto* bypass = plugin.getBypassParameter();
    EXPECT_NE (bypass, nullptr);
    const auto total = at (2.5);
    juce::AudioBuffer<float> out (2, total), block (2, blockSize);
    for (int start = 0; start < total; start += blockSize)
    {
        if (bypass != nullptr)
            bypass->setValueNotifyingHost (start >= at (bypassOn) && start < at (bypassOff) ? 1.0f : 0.0f);
        juce::MidiBuffer midi;
        midi.addEvents (events, start, blockSize, -start);
        plugin.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, blockSize);
    }
    return out;
}

void noteOn (juce::MidiBuffer& events, int note, double seconds)
{
    events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), at (seconds));
}

void noteOff (juce::MidiBuffer& events, int note, double seconds)
{
    events.addEvent (juce::MidiMessage::noteOff (1, note), at (seconds));
}

void pedal (juce::MidiBuffer& events, bool down, double seconds)
{
    events.addEvent (juce::MidiMessage::controllerEvent (1, 64, down ? 127 : 0), at (seconds));
}

struct Case
{
    const char* name;
    std::function<void (juce::MidiBuffer&)> play;
    bool soundsAfterBypass; // from 0.75 s to 1.0 s
};

const Case cases[] = {
    { "two notes released during the bypass",
      [] (auto& e) { noteOn (e, 60, 0.0); noteOn (e, 64, 0.0); noteOff (e, 60, 0.5); noteOff (e, 64, 0.5); }, false },
    { "a note held across the whole bypass sounds on after it",
      [] (auto& e) { noteOn (e, 60, 0.0); noteOff (e, 60, 1.0); }, true },
    { "a note struck during the bypass and held past it",
      [] (auto& e) { noteOn (e, 60, 0.4); noteOff (e, 60, 1.0); }, true },
    { "a note struck and released during the bypass",
      [] (auto& e) { noteOn (e, 60, 0.4); noteOff (e, 60, 0.5); }, false },
    { "the pedal pressed during the bypass holds a note released under it",
      [] (auto& e) { noteOn (e, 60, 0.0); pedal (e, true, 0.4); noteOff (e, 60, 0.5); pedal (e, false, 1.0); }, true },
    { "the pedal lifted during the bypass",
      [] (auto& e) { noteOn (e, 60, 0.0); pedal (e, true, 0.1); noteOff (e, 60, 0.2); pedal (e, false, 0.5); }, false },
    { "all notes off during the bypass",
      [] (auto& e) { noteOn (e, 60, 0.0); noteOn (e, 67, 0.0);
                     e.addEvent (juce::MidiMessage::allNotesOff (1), at (0.5)); noteOff (e, 60, 1.0); noteOff (e, 67, 1.0); }, false },
};

std::unique_ptr<juce::AudioPluginInstance> prepared (std::unique_ptr<juce::AudioPluginInstance> plugin)
{
    if (plugin != nullptr)
        plugin->prepareToPlay (rate, blockSize);
    return plugin;
}

void expectBypassCases (const std::function<std::unique_ptr<juce::AudioPluginInstance>()>& load)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        PluginHost::setParameter (*plugin, "arel", 0.05f);

        juce::MidiBuffer events;
        c.play (events);
        const auto out = renderWithBypass (*plugin, events);

        EXPECT_EQ (out.getMagnitude (at (bypassOn + 0.01), at (bypassOff) - at (bypassOn + 0.01)), 0.0f) << "sound while bypassed";
        if (c.soundsAfterBypass)
            EXPECT_GT (rms (out, 0.75, 1.0), 0.01);
        else
            EXPECT_EQ (out.getMagnitude (at (0.75), at (1.0) - at (0.75)), 0.0f);
        // Whatever sounded has ended by a second after the last key and the pedal let go.
        EXPECT_EQ (out.getMagnitude (at (2.0), at (2.5) - at (2.0)), 0.0f) << "a stuck note";
    }
}
} // namespace

TEST (HostBypass, Vst3FollowsTheKeysWhileSilent)
{
    expectBypassCases ([] { return prepared (PluginHost::load (rate, blockSize)); });
}

// Apart from the VST3's, as the framework's LV2 hosting trips the sanitizer builds' checks in code of its own.
TEST (Lv2Bypass, FollowsTheKeysWhileSilent)
{
    expectBypassCases ([] { return prepared (PluginHost::loadLv2 (rate, blockSize)); });
}

// Into and out of the bypass the sound fades over a few milliseconds instead of jumping.
TEST (HostBypass, SwitchingFadesWithoutAStep)
{
    auto plugin = prepared (PluginHost::load (rate, blockSize));
    ASSERT_NE (plugin, nullptr);
    // A low sine alone, whose steps from sample to sample are small beside a cut.
    for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "unison", 1.0f }, { "o2level", 0.0f } })
        PluginHost::setParameter (*plugin, id, value);
    juce::MidiBuffer events;
    noteOn (events, 48, 0.0);
    const auto out = renderWithBypass (*plugin, events);

    EXPECT_LT (AudioMeasure::largestStep (out.getReadPointer (0), at (bypassOn) - 10, at (bypassOff) + 960),
               0.05f * out.getMagnitude (0, at (0.1), at (0.2)));
}
