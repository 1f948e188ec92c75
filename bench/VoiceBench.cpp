#include "NimboSound.h"
#include "NimboVoice.h"
#include "VoicePatch.h"

#include <benchmark/benchmark.h>

// One sounding voice, per rendered sample, with a single oscillator 1 and with the full unison stack.
static void voicePerSample (benchmark::State& state)
{
    PlainValues values;
    values.set ("unison", (float) state.range (0));
    values.set ("fm", 0.3f);
    const auto patch = voicePatch (values);

    juce::Synthesiser synth;
    synth.addSound (new NimboSound());
    auto* voice = new NimboVoice (patch);
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (48000.0);
    voice->prepare (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    synth.renderNextBlock (buffer, midi, 0, 256);
    midi.clear();

    for (auto _ : state)
    {
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, 256);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * 256);
    state.counters["ns/sample"] = benchmark::Counter ((double) state.iterations() * 256,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (voicePerSample)->Arg (1)->Arg (5);
