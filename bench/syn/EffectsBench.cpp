/*
 * Times each effect in the syn library on one fixed stereo block of noise per iteration. runEffect
 * prepares the effect once, then before every pass copies the same source samples into the left
 * and right buffers, so each pass processes fresh input rather than its own output. It can switch
 * between two settings every eight blocks. The registrations at the end choose which variants run
 * and with which arguments.
 */
#include "syn/effects/Chorus.h"
#include "syn/effects/Equaliser.h"
#include "syn/effects/Phaser.h"
#include "syn/effects/Reverb.h"
#include "syn/effects/StereoDelay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Each effect's cost per 512-sample stereo block at 48 kHz. "realtime" is how many times faster than
// the audio the effect runs alone: 1 / realtime is its share of one core.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

template <typename Effect>
void runEffect (benchmark::State& state, const typename Effect::Settings& settings, float level = 0.25f, const typename Effect::Settings* alternate = nullptr)
{
    Effect effect;
    effect.prepare (sampleRate, blockSize);
    // A fixed seed gives every run and every effect the same noise.
    juce::Random random (1);
    std::vector<float> source (2 * blockSize);
    for (auto& x : source)
        x = level * (2.0f * random.nextFloat() - 1.0f);
    std::vector<float> left (blockSize), right (blockSize);
    long long block = 0;
    for (auto _ : state)
    {
        std::copy (source.begin(), source.begin() + blockSize, left.begin());
        std::copy (source.begin() + blockSize, source.end(), right.begin());
        // The counter is only advanced when an alternate exists, so blocks 1 to 7 use settings, 8
        // to 15 the alternate, 16 to 23 settings again, and so on.
        const auto& now = alternate != nullptr && (++block / 8) % 2 == 1 ? *alternate : settings;
        effect.process (left.data(), right.data(), blockSize, now);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    // This counter is multiplied by the iteration count and divided by the measured time; one
    // block is 512 / 48000, about 10.7 ms of audio, so 0.1 ms per block reports about 107.
    state.counters["realtime"] = benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void chorusClassic (benchmark::State& state)
{
    runEffect<lum::syn::Chorus> (state, {});
}

void chorusEnsemble (benchmark::State& state)
{
    lum::syn::Chorus::Settings settings;
    settings.mode = lum::syn::Chorus::Mode::ensemble;
    runEffect<lum::syn::Chorus> (state, settings);
}

void phaser (benchmark::State& state)
{
    lum::syn::Phaser::Settings settings;
    // The stage count comes from the Arg values registered below: 4, 6 or 12.
    settings.stages = (int) state.range (0);
    runEffect<lum::syn::Phaser> (state, settings);
}

void delay (benchmark::State& state)
{
    lum::syn::StereoDelay::Settings settings;
    // Arg 0 gives the plain delay and Arg 1 gives ping-pong.
    settings.pingPong = state.range (0) != 0;
    runEffect<lum::syn::StereoDelay> (state, settings);
}

void reverb (benchmark::State& state)
{
    runEffect<lum::syn::Reverb> (state, {});
}

// Its tail long gone and nothing coming in: what an idle effect costs.
void reverbAsleep (benchmark::State& state)
{
    // A level of zero makes every sample of the source silent.
    runEffect<lum::syn::Reverb> (state, {}, 0.0f);
}

void equaliser (benchmark::State& state)
{
    lum::syn::Equaliser::Settings settings;
    settings.lowGainDb = 4.0f;
    settings.midGainDb = -3.0f;
    settings.highGainDb = 2.0f;
    runEffect<lum::syn::Equaliser> (state, settings);
}

// Every band's gain and frequency on the move, as while a knob turns or is automated.
void equaliserMoving (benchmark::State& state)
{
    lum::syn::Equaliser::Settings settings, other;
    other.lowGainDb = other.midGainDb = other.highGainDb = 9.0f;
    other.lowHz = 300.0f;
    other.midHz = 3000.0f;
    other.highHz = 12000.0f;
    runEffect<lum::syn::Equaliser> (state, settings, 0.25f, &other);
}
} // namespace

BENCHMARK (chorusClassic);
BENCHMARK (chorusEnsemble);
BENCHMARK (phaser)->Arg (4)->Arg (6)->Arg (12);
BENCHMARK (delay)->Arg (0)->Arg (1);
BENCHMARK (reverb);
BENCHMARK (reverbAsleep);
BENCHMARK (equaliser);
BENCHMARK (equaliserMoving);
