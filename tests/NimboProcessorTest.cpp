#include "NimboProcessor.h"

#include <gtest/gtest.h>

namespace
{
void set (NimboProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

std::vector<int> noteOnPositions (const juce::MidiBuffer& midi)
{
    std::vector<int> positions;
    for (const auto event : midi)
        if (event.getMessage().isNoteOn())
            positions.push_back (event.samplePosition);
    return positions;
}
} // namespace

TEST (NimboProcessor, LevelReadingIsThePeakOfTheWholeBlock)
{
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }
    EXPECT_GT (processor.meterLevels.output.load(), 0.05f);
    EXPECT_EQ (processor.meterLevels.output.load(), buffer.getMagnitude (0, 512));

    // A block of no samples, or no channels, reads 0.
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.meterLevels.output.load(), 0.0f);
    juce::AudioBuffer<float> noChannels (0, 64);
    processor.processBlock (noChannels, midi);
    EXPECT_EQ (processor.meterLevels.output.load(), 0.0f);
}

TEST (NimboProcessor, ExtraChannelsAreClearedAndStaySilent)
{
    NimboProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (3, 256);
    for (int c = 0; c < 3; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    processor.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f);
    // Host input never leaks through: the extra channel is silence after the shaper's first step.
    EXPECT_EQ (buffer.getMagnitude (2, 1, 255), 0.0f);
}

TEST (NimboProcessor, ArpeggiatorRunsFreeWithoutPlayHeadAndKeyboardShowsHeldKeys)
{
    NimboProcessor processor;
    set (processor, "arpon", 1.0f);
    set (processor, "arpoct", 2.0f);
    processor.prepareToPlay (48000.0, 3000);

    // A key pressed in a block of no samples still counts as held.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());

    // 120 BPM sixteenths at 48 kHz: a step every 6000 samples, from the first sample.
    std::vector<int> steps;
    std::vector<int> notes;
    juce::AudioBuffer<float> buffer (2, 3000);
    for (int block = 0; block < 6; ++block)
    {
        juce::MidiBuffer events;
        processor.processBlock (buffer, events);
        for (const auto position : noteOnPositions (events))
            steps.push_back (block * 3000 + position);
        for (const auto event : events)
            if (event.getMessage().isNoteOn())
                notes.push_back (event.getMessage().getNoteNumber());
    }
    EXPECT_EQ (steps, (std::vector<int> { 0, 6000, 12000 }));
    EXPECT_EQ (notes, (std::vector<int> { 60, 72, 60 }));

    // The on-screen keyboard shows the key held, not the arpeggio.
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 60));
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 72));
}

TEST (NimboProcessor, OnScreenKeyboardPlaysTheSynth)
{
    NimboProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    processor.keyboardState.noteOn (1, 64, 0.8f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    for (int block = 0; block < 10; ++block)
    {
        processor.processBlock (buffer, midi);
        peak = std::max (peak, buffer.getMagnitude (0, 512));
    }
    EXPECT_GT (peak, 0.05f);
}

TEST (NimboProcessor, AllNotesOffStopsTheArpeggio)
{
    for (const auto& panic : { juce::MidiMessage::allNotesOff (5), juce::MidiMessage::allSoundOff (1) })
    {
        NimboProcessor processor;
        set (processor, "arpon", 1.0f);
        set (processor, "arel", 0.01f);
        processor.prepareToPlay (48000.0, 1000);
        juce::AudioBuffer<float> buffer (2, 1000);

        juce::MidiBuffer keys;
        keys.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
        keys.addEvent (juce::MidiMessage::noteOn (5, 67, (juce::uint8) 100), 0);
        processor.processBlock (buffer, keys);
        EXPECT_EQ (noteOnPositions (keys).size(), 1u);

        juce::MidiBuffer stop;
        stop.addEvent (panic, 10);
        processor.processBlock (buffer, stop);

        // Keys that were held when the host panicked are not arpeggiated any more.
        size_t laterNotes = 0;
        for (int block = 0; block < 48; ++block)
        {
            juce::MidiBuffer none;
            processor.processBlock (buffer, none);
            laterNotes += noteOnPositions (none).size();
        }
        EXPECT_EQ (laterNotes, 0u) << panic.getDescription();
        EXPECT_EQ (buffer.getMagnitude (0, 1000), 0.0f);
        EXPECT_EQ (processor.countActiveVoices(), 0);
    }
}
