#include "NimboProcessor.h"
#include "NimboSound.h"
#include "NimboVoice.h"

#include <benchmark/benchmark.h>

namespace
{
// One voice with its first note sounding, reading live values from a processor's parameters.
struct OneVoice
{
    explicit OneVoice (int unison)
    {
        holder.apvts.getRawParameterValue ("unison")->store ((float) unison);
        holder.apvts.getRawParameterValue ("fm")->store (0.3f);
        synth.addSound (new NimboSound());
        synth.addVoice (new NimboVoice (params));
        synth.setCurrentPlaybackSampleRate (48000.0);
        dynamic_cast<NimboVoice*> (synth.getVoice (0))->prepare (48000.0);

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

    NimboProcessor holder; // owns the live parameter values the voice reads
    ParamPointers params = Params::fetchParamPointers (holder.apvts);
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
