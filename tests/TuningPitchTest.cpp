#include "AllocationCounter.h"
#include "TuningHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TuningHarness;

namespace
{
const double middleC = 440.0 * std::pow (2.0, -9.0 / 12.0);
const juce::String twelveKeys = "0 1 2 3 4 5 6 7 8 9 10 11";

double steps (double base, int n, double perOctave) { return base * std::pow (2.0, n / perOctave); }
} // namespace

// Each key a tuning maps sounds at the frequency the tuning gives it, measured in the rendered audio.
TEST (Tuning, KeysSoundAtTheirTunedPitch)
{
    const auto bp = std::pow (3.0, 1.0 / 13.0);
    const auto cents = juce::String ("cents\n5\n231.0\n498.0\n702.0\n933.0\n1200.0\n");
    const struct
    {
        const char* tuning;
        juce::String scale, keyMapping;
        int key;
        double hz, toleranceCents;
    } cases[] = {
        { "12 equal steps", equalSteps (12), {}, 36, steps (440.0, -33, 12), 0.01 },
        { "12 equal steps", equalSteps (12), {}, 60, middleC, 0.01 },
        { "12 equal steps", equalSteps (12), {}, 69, 440.0, 0.01 },
        { "12 equal steps", equalSteps (12), {}, 84, steps (440.0, 15, 12), 0.01 },
        { "19 equal steps", shipped ("19-edo.scl"), {}, 22, steps (middleC, -38, 19), 0.5 },
        { "19 equal steps", shipped ("19-edo.scl"), {}, 66, steps (middleC, 6, 19), 0.5 },
        { "19 equal steps", shipped ("19-edo.scl"), {}, 98, steps (middleC, 38, 19), 0.5 },
        { "31 equal steps", shipped ("31-edo.scl"), {}, 0, steps (middleC, -60, 31), 0.5 },
        { "31 equal steps", shipped ("31-edo.scl"), {}, 73, steps (middleC, 13, 31), 0.5 },
        { "31 equal steps", shipped ("31-edo.scl"), {}, 122, steps (middleC, 62, 31), 0.5 },
        { "Bohlen-Pierce", shipped ("bohlen-pierce.scl"), shipped ("bohlen-pierce.kbm"), 69, 440.0, 0.5 },
        { "Bohlen-Pierce", shipped ("bohlen-pierce.scl"), shipped ("bohlen-pierce.kbm"), 47, 440.0 * std::pow (bp, -22), 0.5 },
        { "Bohlen-Pierce", shipped ("bohlen-pierce.scl"), shipped ("bohlen-pierce.kbm"), 82, 1320.0, 0.5 },
        { "just major", shipped ("just-major.scl"), {}, 59, middleC * 15.0 / 16.0, 0.5 },
        { "just major", shipped ("just-major.scl"), {}, 62, middleC * 5.0 / 4.0, 0.5 },
        { "just major", shipped ("just-major.scl"), {}, 64, middleC * 3.0 / 2.0, 0.5 },
        { "just major on white keys", shipped ("just-major.scl"), shipped ("white-keys.kbm"), 65, middleC * 4.0 / 3.0, 0.5 },
        { "just major on white keys", shipped ("just-major.scl"), shipped ("white-keys.kbm"), 71, middleC * 15.0 / 8.0, 0.5 },
        { "cents", cents, {}, 62, steps (middleC, 498, 1200), 0.5 },
        { "cents", cents, {}, 66, steps (middleC, 1431, 1200), 0.5 },
        { "A4 at 432 Hz", {}, mapping (12, 60, 69, 432.0, 12, twelveKeys), 69, 432.0, 0.5 },
        { "A4 at 432 Hz", {}, mapping (12, 60, 69, 432.0, 12, twelveKeys), 48, steps (432.0, -21, 12), 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tuning) + ", key " + juce::String (c.key));
        SinePlayer player (c.scale, c.keyMapping);
        const auto audio = player.play (keyHeld (c.key), 0.5);
        EXPECT_NEAR (AudioMeasure::cents (c.hz, pitchBetween (audio, 0.1, 0.5)), 0.0, c.toleranceCents);
    }
}

// Keys a mapping leaves out, or that fall outside the keys it retunes, start no voice at all.
TEST (Tuning, UnmappedKeysStartNoVoice)
{
    for (const auto key : { 61, 63, 66, 68, 70 })
    {
        SinePlayer player (shipped ("just-major.scl"), shipped ("white-keys.kbm"));
        const auto audio = player.play (keyHeld (key), 0.1);
        EXPECT_EQ (player.processor.countActiveVoices(), 0) << key;
        EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f) << key;
    }
    SinePlayer narrow ({}, "1\n60\n72\n60\n69\n440\n1\n0\n");
    narrow.play (keyHeld (59), 0.1);
    EXPECT_EQ (narrow.processor.countActiveVoices(), 0);
}

// The arpeggiator's octaves are twelve keys: in 19 equal steps, twelve steps up, not an octave.
TEST (Tuning, ArpeggiatorOctavesAreTwelveKeysThroughTheMapping)
{
    SinePlayer player (shipped ("19-edo.scl"), {}, { { "arpon", 1.0f }, { "arpoct", 2.0f }, { "arprate", 0.0f }, { "arpgate", 0.9f } });
    const auto audio = player.play (keyHeld (60), 1.0); // a quarter note is half a second at 120 BPM
    EXPECT_NEAR (AudioMeasure::cents (middleC, pitchBetween (audio, 0.05, 0.4)), 0.0, 0.5);
    EXPECT_NEAR (AudioMeasure::cents (steps (middleC, 12, 19), pitchBetween (audio, 0.55, 0.9)), 0.0, 0.5);
}

// A legato step glides from one tuned pitch to the other and settles on it.
TEST (Tuning, GlideMovesBetweenTunedPitches)
{
    SinePlayer player (shipped ("31-edo.scl"), {}, { { "voicemode", 2.0f }, { "glide", 0.5f } });
    auto midi = keyHeld (60);
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), (int) (0.5 * rate));
    const auto audio = player.play (midi, 1.5);
    const auto target = steps (middleC, 10, 31);
    EXPECT_NEAR (AudioMeasure::cents (middleC, pitchBetween (audio, 0.1, 0.5)), 0.0, 0.5);
    const auto underWay = pitchBetween (audio, 0.52, 0.58);
    EXPECT_GT (AudioMeasure::cents (middleC, underWay), 20.0);
    EXPECT_GT (AudioMeasure::cents (underWay, target), 20.0);
    EXPECT_NEAR (AudioMeasure::cents (target, pitchBetween (audio, 1.1, 1.5)), 0.0, 0.5);
}

// The wheel bends in semitones on top of the tuned pitch.
TEST (Tuning, PitchWheelBendsATunedKeyBySemitones)
{
    SinePlayer player (shipped ("31-edo.scl"), {}, { { "bendrange", 7.0f } });
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 0);
    const auto audio = player.play (midi, 0.5);
    const auto expected = steps (middleC, 10, 31) * std::pow (2.0, 7.0 * (8191.0 / 8192.0) / 12.0);
    EXPECT_NEAR (AudioMeasure::cents (expected, pitchBetween (audio, 0.1, 0.5)), 0.0, 0.5);
}

// The editor or a host restoring a state swaps tunings while the audio thread plays: the audio thread
// takes each up without touching the heap, and plays the last one handed over.
TEST (Tuning, SwapsDuringPlaybackAllocateNothingOnTheAudioThread)
{
    SinePlayer player ({}, {});
    auto& processor = player.processor;
    constexpr int numBlocks = 400;
    std::vector<juce::MidiBuffer> blocks (numBlocks);
    for (int b = 0; b < numBlocks; ++b)
    {
        blocks[(size_t) b].ensureSize (4096);
        blocks[(size_t) b].addEvent (juce::MidiMessage::noteOn (1, 48 + b % 24, (juce::uint8) 90), 0);
        blocks[(size_t) b].addEvent (juce::MidiMessage::noteOff (1, 48 + (b + 20) % 24), 100);
    }
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer warmUp = keyHeld (60);
    processor.processBlock (audio, warmUp);

    std::atomic<bool> playing { true };
    std::thread editor ([&]
    {
        for (int i = 0; playing; ++i)
        {
            processor.tuning.loadScale (equalSteps (i % 2 == 0 ? 19 : 31));
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
        processor.tuning.loadScale (shipped ("just-major.scl"));
    });

    std::size_t allocations = 0;
    for (auto& midi : blocks)
    {
        AllocationCounter counter;
        processor.processBlock (audio, midi);
        allocations += counter.count();
    }
    playing = false;
    editor.join();

    EXPECT_EQ (allocations, 0u);
    juce::MidiBuffer allOff;
    allOff.addEvent (juce::MidiMessage::allSoundOff (1), 0);
    player.play (allOff, 0.1);
    const auto last = player.play (keyHeld (62), 0.5);
    EXPECT_NEAR (AudioMeasure::cents (middleC * 5.0 / 4.0, pitchBetween (last, 0.1, 0.5)), 0.0, 0.5);
}
