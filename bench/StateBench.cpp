#include "NimboProcessor.h"
#include "state/ValueTreeCheck.h"

#include <benchmark/benchmark.h>

namespace
{
juce::MemoryBlock savedState()
{
    NimboProcessor processor;
    processor.setCurrentProgram (1);
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

// What the bounds check adds to every restore, next to the restore itself.
static void checkSavedState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const auto block = savedState();
    for (auto _ : state)
        benchmark::DoNotOptimize (isReadableValueTree (block.getData(), block.getSize()));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
}
BENCHMARK (checkSavedState);

static void restoreSavedState (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const auto block = savedState();
    NimboProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (restoreSavedState);
