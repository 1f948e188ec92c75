#include "syn/filters/Svf.h"
#include "syn/oscillators/WavetableOsc.h"
#include "syn/oscillators/WavetableSet.h"

#include <benchmark/benchmark.h>

#include <memory>

using lum::syn::Svf;
using lum::syn::WavetableOsc;
using lum::syn::WavetableSet;

// The whole additive build, which the first rendered sample of a session pays for.
static void wavetableBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto bank = std::make_unique<WavetableSet>();
        benchmark::DoNotOptimize (bank->table (0, 0));
    }
}
BENCHMARK (wavetableBuild)->Unit (benchmark::kMillisecond);

// One oscillator sample at a morph between two frames, swept over the keyboard so every level is read.
static void wavetableOscPerSample (benchmark::State& state)
{
    WavetableSet::instance();
    WavetableOsc osc;
    osc.morph = 2.5f;
    double increment = 20.0 / 44100.0;

    for (auto _ : state)
    {
        for (int i = 0; i < 1024; ++i)
        {
            osc.increment = increment;
            benchmark::DoNotOptimize (osc.next());
        }

        increment = increment < 0.4 ? increment * 1.01 : 20.0 / 44100.0;
    }

    state.SetItemsProcessed (state.iterations() * 1024);
}
BENCHMARK (wavetableOscPerSample);

// One filter sample, with new coefficients every 16 samples as a voice sets them.
static void svfPerSample (benchmark::State& state)
{
    Svf filter;
    float cutoff = 200.0f, x = 0.5f;

    for (auto _ : state)
    {
        for (int i = 0; i < 1024; ++i)
        {
            if ((i & 15) == 0)
                filter.setCoefficients (cutoff, 0.2f);

            x = -x;
            benchmark::DoNotOptimize (filter.processMode (x, lum::syn::FilterMode::lowPass));
        }

        cutoff = cutoff < 15000.0f ? cutoff * 1.01f : 200.0f;
    }

    state.SetItemsProcessed (state.iterations() * 1024);
}
BENCHMARK (svfPerSample);

// The recursion alone, between coefficient updates.
static void svfProcessOnly (benchmark::State& state)
{
    Svf filter;
    filter.setCoefficients (1000.0f, 0.2f);
    float x = 0.5f;

    for (auto _ : state)
    {
        for (int i = 0; i < 1024; ++i)
        {
            x = -x;
            benchmark::DoNotOptimize (filter.processMode (x, lum::syn::FilterMode::highPass));
        }
    }

    state.SetItemsProcessed (state.iterations() * 1024);
}
BENCHMARK (svfProcessOnly);
