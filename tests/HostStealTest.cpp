#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// Eight voices, a long release and a second chord while the first still rings: every note of the
// second chord takes over a voice that is audibly sounding. Its previous note must fade, not click.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int firstChordOff = 48000; // held for 1 s
constexpr int stealAt = 57600;       // the second chord, at 1.2 s
constexpr int fadeSamples = 240;     // a stolen note's fade, 5 ms
constexpr int renderLength = stealAt + 9600;

using Settings = std::vector<std::pair<const char*, float>>;

const Settings sinePad { { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f }, { "drive", 0.0f },
                         { "cutoff", 20000.0f }, { "arel", 2.0f } };

Settings with (Settings base, const Settings& more)
{
    base.insert (base.end(), more.begin(), more.end());
    return base;
}

const std::vector<int> firstChord { 48, 52, 55, 59, 62, 65, 69, 72 };
const std::vector<int> secondChord { 50, 54, 57, 61, 64, 67, 71, 74 };

// Either chord or both through the VST3: the first held for 1 s, then released; the second struck at 1.2 s.
juce::AudioBuffer<float> play (const Settings& patch, const std::vector<int>& first, const std::vector<int>& second)
{
    auto plugin = PluginHost::load (rate, blockSize);
    if (plugin == nullptr)
        return {};
    for (const auto& [id, value] : patch)
        PluginHost::setParameter (*plugin, id, value);
    plugin->prepareToPlay (rate, blockSize);

    juce::MidiBuffer events;
    for (auto note : first)
    {
        events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        events.addEvent (juce::MidiMessage::noteOff (1, note), firstChordOff);
    }
    for (auto note : second)
        events.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), stealAt);

    auto out = PluginHost::render (*plugin, renderLength, blockSize, events);
    plugin->releaseResources();
    return out;
}

// Largest |x[n+1] - 2 x[n] + x[n-1]| over both channels: a click's signature.
float largestSecondDifference (const juce::AudioBuffer<float>& audio, int start, int end)
{
    float largest = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
    {
        const auto* x = audio.getReadPointer (c);
        for (int n = start; n < end; ++n)
            largest = std::max (largest, std::abs (x[n + 1] - 2.0f * x[n] + x[n - 1]));
    }
    return largest;
}
} // namespace

TEST (HostSteal, AChordOverRingingNotesClicksNoMoreThanAfterSilence)
{
    // A little drive: at more, the saturated chord's own corners would hide a click altogether.
    // Ten keys at once steal two voices twice within the fade.
    struct Case
    {
        const char* name;
        Settings patch;
        std::vector<int> second;
    };
    auto tenKeys = secondChord;
    tenKeys.insert (tenKeys.end(), { 77, 79 });
    for (const auto& c : { Case { "sine", sinePad, secondChord },
                           Case { "unison 5 and drive", with (sinePad, { { "unison", 5.0f }, { "drive", 0.05f } }), secondChord },
                           Case { "ten keys", sinePad, tenKeys } })
    {
        const auto overRinging = play (c.patch, firstChord, c.second);
        const auto overSilence = play (c.patch, {}, c.second);
        ASSERT_EQ (overRinging.getNumSamples(), renderLength) << c.name;

        // The first chord still sounds when the second takes its voices.
        EXPECT_GT (overRinging.getMagnitude (0, stealAt - 480, 480), 0.1f) << c.name;

        const auto start = stealAt - 480, end = stealAt + 2400;
        const auto stolen = largestSecondDifference (overRinging, start, end);
        const auto fresh = largestSecondDifference (overSilence, start, end);
        EXPECT_GT (fresh, 0.0f) << c.name;
        EXPECT_LE (stolen, 2.0f * fresh) << c.name;
    }
}

// Both chords less the second alone leaves the stolen notes. Their gain against the first chord
// ringing on undisturbed, fitted over overlapping millisecond windows, is the fade a listener hears.
TEST (HostSteal, StolenNotesFallSmoothlyToSilenceWithinTheFade)
{
    const auto both = play (sinePad, firstChord, secondChord);
    const auto second = play (sinePad, {}, secondChord);
    const auto first = play (sinePad, firstChord, {});
    ASSERT_EQ (both.getNumSamples(), renderLength);

    const auto* a = both.getReadPointer (0);
    const auto* b = second.getReadPointer (0);
    const auto* c = first.getReadPointer (0);

    constexpr int window = 48;
    float previous = 1.0f;
    for (int start = stealAt - 2 * window; start <= stealAt + fadeSamples; start += window / 2)
    {
        double product = 0.0, energy = 0.0;
        for (int n = start; n < start + window; ++n)
        {
            product += (double) (a[n] - b[n]) * c[n];
            energy += (double) c[n] * c[n];
        }
        const auto gain = (float) (product / energy);

        if (start + window <= stealAt)
        {
            EXPECT_NEAR (gain, 1.0f, 1.0e-4f) << start - stealAt;
        }
        // Falling all the way, never rising, and never by much in one step: no cut on the way down.
        EXPECT_LE (gain, previous + 0.02f) << start - stealAt;
        EXPECT_GT (gain, previous - 0.35f) << start - stealAt;
        if (start >= stealAt + fadeSamples)
        {
            EXPECT_NEAR (gain, 0.0f, 0.01f);
        }
        previous = gain;
    }

    float leftOver = 0.0f;
    for (int n = stealAt + fadeSamples; n < renderLength; ++n)
        leftOver = std::max (leftOver, std::abs (a[n] - b[n]));
    EXPECT_LT (leftOver, 1.0e-3f);
}
