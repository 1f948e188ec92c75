#include "NimboSound.h"
#include "NimboVoice.h"
#include "params/VoicePatch.h"
#include "playing/NimboSynthesiser.h"

#include <benchmark/benchmark.h>

namespace
{
// One voice with its first note sounding, playing a patch of plain values; with the playing controls,
// the mod wheel's vibrato and pressure on the cutoff at full amount, the wheel at its top.
struct OneVoice
{
    explicit OneVoice (int unison, bool playingControls = false)
    {
        PlainValues values;
        values.set ("unison", (float) unison);
        values.set ("fm", 0.3f);
        if (playingControls)
        {
            values.set ("mwvib", 1.0f);
            values.set ("atcut", 1.0f);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
        }
        synth.patch = voicePatch (values);
        synth.addSound (new NimboSound());
        synth.addVoice (new NimboVoice (synth.patch, synth.controllers, synth.tuning));
        synth.prepare (48000.0, 256);

        midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        synth.renderNextBlock (buffer, midi, 0, 256);
        midi.clear();
    }

    void block()
    {
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, 256);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    NimboSynthesiser synth;
    juce::AudioBuffer<float> buffer { 2, 256 };
    juce::MidiBuffer midi;
};

void perSample (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * 256);
    state.counters["ns/sample"] = benchmark::Counter ((double) state.iterations() * 256,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// One sounding voice, per rendered sample, with a single oscillator 1 and with the full unison stack.
static void voicePerSample (benchmark::State& state)
{
    OneVoice rig ((int) state.range (0));
    for (auto _ : state)
        rig.block();
    perSample (state);
}
BENCHMARK (voicePerSample)->Arg (1)->Arg (5);

// Every block opens with a new key that steals the only voice: the stolen note's tail renders
// beside the new note for the fade, the most a steal adds to a block.
static void voiceStolenEveryBlock (benchmark::State& state)
{
    OneVoice rig ((int) state.range (0));
    int key = 0;
    for (auto _ : state)
    {
        rig.midi.clear();
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, 57 + 2 * (key++ % 2), (juce::uint8) 100), 0);
        rig.block();
    }
    perSample (state);
}
BENCHMARK (voiceStolenEveryBlock)->Arg (1)->Arg (5);

// The playing controls at work: vibrato on every sample, and pressure moved every block so its ramp
// always runs.
static void voiceWithPlayingControls (benchmark::State& state)
{
    OneVoice rig ((int) state.range (0), true);
    int block = 0;
    for (auto _ : state)
    {
        rig.midi.clear();
        rig.midi.addEvent (juce::MidiMessage::channelPressureChange (1, 127 * (block++ % 2)), 0);
        rig.block();
    }
    perSample (state);
}
BENCHMARK (voiceWithPlayingControls)->Arg (1)->Arg (5);
