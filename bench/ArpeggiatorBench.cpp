#include "syn/arp/Arpeggiator.h"

#include <benchmark/benchmark.h>

// One 512-sample block with eight keys over four octaves at 1/32: the per-sample step loop, the
// sequence rebuild and the buffer copy, on the own clock (0) and on the host grid (1).
static void arpeggiatorBlock (benchmark::State& state)
{
    const bool playing = state.range (0) != 0;
    lum::syn::Arpeggiator arp;
    arp.enabled = true;
    arp.mode = lum::syn::Arpeggiator::Mode::upDown;
    arp.octaves = 4;
    arp.rate = lum::syn::Arpeggiator::Rate::thirtySecond;

    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    for (int key : { 48, 52, 55, 59, 60, 64, 67, 71 })
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
    arp.process (midi, 140.0, playing, 0.0, 512);

    double ppq = 0.0;
    for (auto _ : state)
    {
        midi.clear();
        const juce::uint8 wheel[] = { 0xb0, 1, 64 };
        midi.addEvent (wheel, 3, 17);
        arp.process (midi, 140.0, playing, ppq, 512);
        ppq += 512.0 / 44100.0 * 140.0 / 60.0;
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    state.SetItemsProcessed (state.iterations() * 512);
}
BENCHMARK (arpeggiatorBlock)->Arg (0)->Arg (1);
