#include "AllocationCounter.h"
#include "NimboProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int numBlocks = 240;

// A transport playing at 128 BPM, as a host with its sequencer running reports it.
class Transport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (128.0);
        info.setIsPlaying (true);
        info.setPpqPosition ((double) samples / rate * 128.0 / 60.0);
        return info;
    }

    juce::int64 samples = 0;
};

// The host's side of a session: its MIDI buffers are filled and sized before the audio thread sees
// them, and automation arrives as the VST3 wrapper delivers it, on the audio thread.
struct HostSession
{
    HostSession()
    {
        processor.setPlayHead (&transport);
        processor.prepareToPlay (rate, blockSize);
    }

    // Notes that start and stop on their own grid, clusters, a bend, the mod wheel and pressure; the
    // arpeggiator goes on and off.
    std::vector<juce::MidiBuffer> scriptMidi() const
    {
        std::vector<juce::MidiBuffer> blocks (numBlocks);
        for (int b = 0; b < numBlocks; ++b)
        {
            auto& midi = blocks[(size_t) b];
            midi.ensureSize (4096); // hosts size their event buffers up front
            const auto note = 40 + (b * 7) % 40;
            if (b % 6 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), (b * 13) % blockSize);
            if (b % 6 == 4)
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + ((b - 4) * 7) % 40), 31);
            // More keys than voices: the synthesiser steals.
            for (int key = 0; key < 10 && b % 40 == 20; ++key)
                midi.addEvent (juce::MidiMessage::noteOn (1, 84 + key, (juce::uint8) 80), key);
            for (int key = 0; key < 10 && b % 40 == 30; ++key)
                midi.addEvent (juce::MidiMessage::noteOff (1, 84 + key), 0);
            if (b % 3 == 1)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (b * 997) % 16384), 64);
            if (b % 3 == 2)
            {
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (b * 37) % 128), 16);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 33, (b * 53) % 128), 17);
                midi.addEvent (juce::MidiMessage::channelPressureChange (1, (b * 71) % 128), 96);
                midi.addEvent (juce::MidiMessage::aftertouchChange (1, note, (b * 29) % 128), 160);
            }
        }
        return blocks;
    }

    // As the VST3 wrapper delivers a parameter change: only when the value moves, notifying listeners.
    static void automate (juce::RangedAudioParameter* parameter, float plainValue)
    {
        const auto value = parameter->convertTo0to1 (plainValue);
        if (parameter->getValue() != value)
            parameter->setValueNotifyingHost (value);
    }

    juce::RangedAudioParameter* parameter (const char* id) { return processor.apvts.getParameter (id); }

    void playBlock (int b, juce::MidiBuffer& midi)
    {
        automate (arpOn, (b / 60) % 2 == 1 ? 1.0f : 0.0f);
        automate (cutoff, 300.0f + 40.0f * (float) b);
        automate (morph1, (float) (b % 10) * 0.1f);
        automate (unison, (float) (1 + b % 5));
        automate (coarse, (float) (b % 9) - 4.0f);
        automate (filterMode, (float) (b % 3));
        automate (drive, (float) (b % 4) * 0.3f);
        automate (volume, (float) (b % 8) * -3.0f);
        automate (glide, b % 20 < 10 ? 0.0f : 0.3f);
        automate (release, 0.05f + 0.01f * (float) (b % 7));
        automate (voiceMode, (float) ((b / 20) % 3));
        automate (bendRange, (float) (1 + b % 24));
        automate (playingAmounts[(size_t) b % playingAmounts.size()], (float) (b % 5) * 0.25f);

        processor.processBlock (audio, midi);
        transport.samples += blockSize;
    }

    Transport transport;
    NimboProcessor processor;
    // Looked up once: a host resolves its automation targets before playback, not per block.
    juce::RangedAudioParameter* const arpOn = parameter ("arpon");
    juce::RangedAudioParameter* const cutoff = parameter ("cutoff");
    juce::RangedAudioParameter* const morph1 = parameter ("morph1");
    juce::RangedAudioParameter* const unison = parameter ("unison");
    juce::RangedAudioParameter* const coarse = parameter ("o2coarse");
    juce::RangedAudioParameter* const filterMode = parameter ("fmode");
    juce::RangedAudioParameter* const drive = parameter ("drive");
    juce::RangedAudioParameter* const volume = parameter ("volume");
    juce::RangedAudioParameter* const glide = parameter ("glide");
    juce::RangedAudioParameter* const release = parameter ("arel");
    juce::RangedAudioParameter* const voiceMode = parameter ("voicemode");
    juce::RangedAudioParameter* const bendRange = parameter ("bendrange");
    const std::array<juce::RangedAudioParameter*, 3> playingAmounts { parameter ("velcut"), parameter ("mwvib"),
                                                                       parameter ("atcut") };
    juce::AudioBuffer<float> audio { 2, blockSize };
};
} // namespace

TEST (SteadyRendering, AllocatesNothing)
{
    HostSession session;

    // The first pass settles whatever a session sizes once; the second must not touch the heap.
    auto warmUp = session.scriptMidi();
    for (int b = 0; b < numBlocks; ++b)
        session.playBlock (b, warmUp[(size_t) b]);

    // With an editor open: the scope listens and drains what the blocks hand it. The quality changes now
    // and then; telling the editor about it is the message thread's work, so only what the audio thread
    // does is counted.
    session.processor.scopeFeed.open();
    std::array<float, ScopeFeed::capacity> scopeSamples {};

    auto steady = session.scriptMidi();
    float loudest = 0.0f;
    std::size_t allocations = 0;
    for (int b = 0; b < numBlocks; ++b)
    {
        if (b % 30 == 0)
            session.processor.setQuality ((b / 30) % 2 == 1 ? NimboProcessor::Quality::high : NimboProcessor::Quality::standard);
        AllocationCounter counter;
        session.playBlock (b, steady[(size_t) b]);
        allocations += counter.count();
        loudest = std::max (loudest, session.audio.getMagnitude (0, blockSize));
        if (b % 8 == 0)
            session.processor.scopeFeed.pull (scopeSamples.data(), (int) scopeSamples.size());
    }

    EXPECT_EQ (allocations, 0u);
    // Rendering that never ran would allocate nothing too.
    EXPECT_GT (loudest, 0.01f);
}

// MPE playing: eight notes each on a member channel of its own, every one bending, pressing and sliding
// in every block, the master channel's wheels and pedal over them, notes ending and starting again.
TEST (SteadyRendering, MpePlayingAllocatesNothing)
{
    HostSession session;
    session.processor.setMpeLayout ({ MpeLayout::Mode::lower, 15, 48.0f });
    session.automate (session.parameter ("tmbcut"), 0.5f);
    session.automate (session.parameter ("tmbmorph"), 0.5f);

    const auto script = []
    {
        std::vector<juce::MidiBuffer> blocks (numBlocks);
        for (int b = 0; b < numBlocks; ++b)
        {
            auto& midi = blocks[(size_t) b];
            midi.ensureSize (4096);
            for (int i = 0; i < 8; ++i)
            {
                const auto channel = 2 + i, note = 48 + 5 * i;
                if (b % 40 == i)
                    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), 8 * i);
                if (b % 40 == 30 + i)
                    midi.addEvent (juce::MidiMessage::noteOff (channel, note), 8 * i);
                const auto swing = (b * 37 + i * 101) % 128;
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, 64 * swing), 100 + i);
                midi.addEvent (juce::MidiMessage::channelPressureChange (channel, swing), 120 + i);
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 74, 127 - swing), 140 + i);
            }
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (b * 997) % 16384), 200);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (b * 37) % 128), 201);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, b % 50 < 10 ? 127 : 0), 202);
        }
        return blocks;
    };

    auto warmUp = script();
    for (int b = 0; b < numBlocks; ++b)
        session.playBlock (b, warmUp[(size_t) b]);

    auto steady = script();
    float loudest = 0.0f;
    std::size_t allocations = 0;
    for (int b = 0; b < numBlocks; ++b)
    {
        AllocationCounter counter;
        session.playBlock (b, steady[(size_t) b]);
        allocations += counter.count();
        loudest = std::max (loudest, session.audio.getMagnitude (0, blockSize));
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (loudest, 0.01f);
}
