#include "editor/DisplayBand.h"
#include "NimboProcessor.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
constexpr int blockSize = 256;

// A processor with eight notes held, as the band and the audio thread see a busy patch.
struct Playing
{
    Playing()
    {
        processor.prepareToPlay (48000.0, blockSize);
        for (int key = 0; key < 8; ++key)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * key, (juce::uint8) 100), 0);
        block();
    }

    void block()
    {
        processor.processBlock (audio, midi);
        midi.clear();
    }

    NimboProcessor processor;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
};
} // namespace

// One full paint of the band at its size in the window, the scope showing the held notes.
static void displayBandPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    Playing playing;
    DisplayBand band (playing.processor, playing.processor.apvts, playing.processor.scopeFeed,
                      playing.processor.meterLevels.output);
    band.setBounds (0, 0, 864, 120);
    for (int i = 0; i < 16; ++i)
        playing.block();
    band.refresh();

    juce::Image image (juce::Image::RGB, 864, 120, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        band.paintEntireComponent (g, false);
    }
}
BENCHMARK (displayBandPaint)->Unit (benchmark::kMicrosecond);

// One block of eight notes with no editor (0) and with an editor's scope listening (1); the open case
// drains the feed outside the timing, as the message thread would.
static void processBlockWithScope (benchmark::State& state)
{
    Playing playing;
    auto& feed = playing.processor.scopeFeed;
    if (state.range (0) != 0)
        feed.open();
    std::array<float, ScopeFeed::capacity> drained {};

    int blocks = 0;
    for (auto _ : state)
    {
        playing.block();
        benchmark::DoNotOptimize (playing.audio.getReadPointer (0));
        if (++blocks % 16 == 0)
        {
            state.PauseTiming();
            feed.pull (drained.data(), (int) drained.size());
            state.ResumeTiming();
        }
    }
    state.counters["ns/sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (processBlockWithScope)->Arg (0)->Arg (1);

// The feed point alone: one 256-sample stereo block handed to a listening scope.
static void scopeFeedPush (benchmark::State& state)
{
    ScopeFeed feed;
    feed.open();
    juce::AudioBuffer<float> audio (2, blockSize);
    audio.clear();
    std::array<float, ScopeFeed::capacity> drained {};

    int blocks = 0;
    for (auto _ : state)
    {
        feed.push (audio, blockSize);
        if (++blocks % 16 == 0)
        {
            state.PauseTiming();
            feed.pull (drained.data(), (int) drained.size());
            state.ResumeTiming();
        }
    }
}
BENCHMARK (scopeFeedPush);
