#include "AudioMeasure.h"
#include "PlayingTransport.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

// The effects after the voices, heard through the built VST3 as a DAW plays it.
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

int samples (double seconds) { return (int) std::lround (seconds * rate); }

std::unique_ptr<juce::AudioPluginInstance> percussive (std::initializer_list<std::pair<const char*, float>> effects)
{
    auto plugin = PluginHost::load (rate, block);
    // A plain sine that clicks on and dies in a few milliseconds, so an echo's start is easy to find.
    for (auto [id, value] : { std::pair { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f }, { "drive", 0.0f },
                              { "cutoff", 20000.0f }, { "aatk", 0.001f }, { "adec", 0.02f }, { "asus", 0.0f },
                              { "arel", 0.005f } })
        PluginHost::setParameter (*plugin, id, value);
    for (auto [id, value] : effects)
        PluginHost::setParameter (*plugin, id, value);
    plugin->prepareToPlay (rate, block);
    return plugin;
}

// One short note at the given time.
juce::MidiBuffer noteAt (double seconds, double length = 0.03)
{
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), samples (seconds));
    events.addEvent (juce::MidiMessage::noteOff (1, 69), samples (seconds + length));
    return events;
}

int firstAbove (const juce::AudioBuffer<float>& out, float threshold)
{
    for (int i = 0; i < out.getNumSamples(); ++i)
        if (std::abs (out.getSample (0, i)) > threshold || std::abs (out.getSample (1, i)) > threshold)
            return i;
    return -1;
}

float rmsOf (const juce::AudioBuffer<float>& out, double from, double to)
{
    return out.getRMSLevel (0, samples (from), samples (to - from));
}
} // namespace

// The wet signal alone: the first sound arrives one delay time after the note. A synced time follows
// the host's tempo, and 120 BPM when the host tells none.
TEST (HostEffects, DelayTimeFollowsItsSettingAndTheHostsTempo)
{
    const struct
    {
        float sync; // 0 "Off", 10 "1/4", 9 "1/8T", 8 "1/8D"
        double bpm; // 0: no transport
        double expectedMs;
    } cases[] = {
        { 0.0f, 0.0, 250.0 }, // the time knob
        { 10.0f, 0.0, 500.0 },
        { 10.0f, 90.0, 666.667 },
        { 9.0f, 100.0, 200.0 },
        { 8.0f, 140.0, 321.429 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sync " << c.sync << " at " << c.bpm << " BPM");
        auto plugin = percussive ({ { "delayon", 1.0f }, { "delaytime", 0.25f }, { "delaysync", c.sync },
                                    { "delayfb", 0.0f }, { "delaymix", 1.0f } });
        PlayingTransport transport;
        transport.bpm = c.bpm;
        if (c.bpm > 0.0)
            plugin->setPlayHead (&transport);

        // The delay has faded in by the time the note plays.
        const auto noteTime = 0.1;
        const auto out = PluginHost::render (*plugin, samples (1.2), block, noteAt (noteTime));
        const auto arrival = firstAbove (out, 0.02f);
        ASSERT_GE (arrival, 0) << "no echo";
        EXPECT_NEAR ((arrival - samples (noteTime)) * 1000.0 / rate, c.expectedMs, 2.0);
    }
}

// The reverb rings on after the voices have ended, falls 60 dB in its decay time, and then is silent.
TEST (HostEffects, ReverbRingsOnAfterTheVoicesAndFallsSilent)
{
    auto plugin = percussive ({ { "reverbon", 1.0f }, { "reverbdecay", 2.0f }, { "reverbmix", 0.5f } });
    const auto out = PluginHost::render (*plugin, samples (8.0), block, noteAt (0.1, 0.2));

    // The voice is over within a few milliseconds of the note's end; what follows is the reverb's.
    const auto early = rmsOf (out, 0.6, 0.8), late = rmsOf (out, 1.6, 1.8);
    ASSERT_GT (early, 1.0e-3f) << "no tail after the note";
    const auto fallPerSecond = 20.0 * std::log10 (early / late);
    EXPECT_NEAR (60.0 / fallPerSecond, 2.0, 0.5) << "RT60 in seconds";
    EXPECT_LT (out.getMagnitude (samples (7.0), samples (1.0)), 3.2e-5f) << "below -90 dBFS";
}

TEST (HostEffects, AllSoundOffSilencesTheTails)
{
    auto plugin = percussive ({ { "reverbon", 1.0f }, { "reverbdecay", 20.0f }, { "reverbmix", 0.5f },
                                { "delayon", 1.0f }, { "delayfb", 0.9f } });
    auto events = noteAt (0.1, 0.2);
    events.addEvent (juce::MidiMessage::allSoundOff (1), samples (1.0));
    const auto out = PluginHost::render (*plugin, samples (1.5), block, events);
    EXPECT_GT (rmsOf (out, 0.8, 1.0), 1.0e-3f);
    EXPECT_LT (out.getMagnitude (samples (1.01), samples (0.49)), 1.0e-6f) << "not silent 10 ms after the message";
}

// A new sample rate clears every tail: the first block after it is silent when no note plays.
TEST (HostEffects, ANewSampleRateSilencesTheTails)
{
    for (const auto newRate : { 44100.0, 96000.0 })
    {
        auto plugin = percussive ({ { "reverbon", 1.0f }, { "reverbdecay", 20.0f }, { "reverbmix", 0.5f },
                                    { "delayon", 1.0f }, { "delayfb", 0.9f }, { "delaymix", 0.5f } });
        const auto ringing = PluginHost::render (*plugin, samples (1.0), block, noteAt (0.1, 0.2));
        ASSERT_GT (rmsOf (ringing, 0.8, 1.0), 1.0e-3f) << "no tail to clear";

        plugin->prepareToPlay (newRate, block);
        const auto after = PluginHost::render (*plugin, block, block, {});
        EXPECT_LT (after.getMagnitude (0, block), 1.0e-6f) << "below -120 dBFS at " << newRate << " Hz";
    }
}

// The host is told how long the sound may go on after the last note: the voices' longest release,
// or the reverb until it has fallen 90 dB and the delay until its repeats have.
TEST (HostEffects, TailLengthCoversTheReverbAndTheDelay)
{
    const struct
    {
        std::initializer_list<std::pair<const char*, float>> effects;
        double atLeast, atMost;
    } cases[] = {
        { {}, 8.0, 8.0 },
        { { { "reverbon", 1.0f }, { "reverbdecay", 10.0f }, { "reverbpre", 0.1f } }, 15.1, 16.0 },
        { { { "delayon", 1.0f }, { "delaytime", 0.5f }, { "delayfb", 0.8f } }, 22.0, 26.0 },
    };
    for (const auto& c : cases)
    {
        auto plugin = percussive (c.effects);
        EXPECT_GE (plugin->getTailLengthSeconds(), c.atLeast);
        EXPECT_LE (plugin->getTailLengthSeconds(), c.atMost);
    }
}
