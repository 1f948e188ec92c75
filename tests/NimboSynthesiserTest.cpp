#include "AllocationCounter.h"
#include "NimboProcessor.h"
#include "NimboSound.h"
#include "NimboVoice.h"
#include "params/VoicePatch.h"
#include "playing/NimboSynthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr double rate = 48000.0;

// Both kinds of synthesiser play with the same controllers: only our own would ever change them.
const ChannelControllers controllers;
const lum::syn::TuningTable* const tuning = &lum::syn::TuningTable::standard();

void fill (juce::Synthesiser& synth, const lum::syn::VoiceParams& patch)
{
    synth.addSound (new NimboSound());
    for (int i = 0; i < NimboProcessor::numVoices; ++i)
        synth.addVoice (new NimboVoice (patch, controllers, tuning));
    synth.setCurrentPlaybackSampleRate (rate);
    for (int i = 0; i < synth.getNumVoices(); ++i)
        dynamic_cast<NimboVoice*> (synth.getVoice (i))->prepare (rate, 64);
}

std::vector<int> notesPlaying (juce::Synthesiser& synth)
{
    std::vector<int> notes;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        notes.push_back (synth.getVoice (i)->getCurrentlyPlayingNote());
    return notes;
}
} // namespace

// Random runs of more keys than voices, some released, some repeated: our stealing must take the
// voice the framework's would, and without touching the heap.
TEST (NimboSynthesiser, StealsTheVoiceTheFrameworkWouldWithoutAllocating)
{
    PlainValues values;
    values.set ("arel", 0.5f);
    const auto patch = voicePatch (values);

    juce::Synthesiser framework;
    NimboSynthesiser ours;
    fill (framework, patch);
    fill (ours, patch);

    juce::Random random (1234);
    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    std::size_t allocations = 0;
    int steals = 0;

    for (int block = 0; block < 400; ++block)
    {
        midi.clear();
        const auto note = 48 + random.nextInt (20);
        midi.addEvent (random.nextInt (3) == 0 ? juce::MidiMessage::noteOff (1, note)
                                               : juce::MidiMessage::noteOn (1, note, (juce::uint8) 100),
                       0);

        framework.renderNextBlock (audio, midi, 0, 64);
        const auto notesBefore = notesPlaying (ours);
        const auto allBusy = std::count (notesBefore.begin(), notesBefore.end(), -1) == 0;
        {
            AllocationCounter counter;
            ours.renderNextBlock (audio, midi, 0, 64);
            allocations += counter.count();
        }
        steals += allBusy ? 1 : 0;
        ASSERT_EQ (notesPlaying (ours), notesPlaying (framework)) << "block " << block;
    }

    EXPECT_GT (steals, 50);
    EXPECT_EQ (allocations, 0u);
}
