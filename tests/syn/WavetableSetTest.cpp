#include "Spectrum.h"
#include "syn/oscillators/WavetableSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

using lum::syn::WavetableSet;

namespace
{
constexpr int size = WavetableSet::tableSize;

// The waveforms as their Fourier series define them: amplitude of harmonic k, 0 where unused.
double seriesAmplitude (int frame, int k)
{
    const bool odd = k % 2 == 1;

    switch (frame)
    {
        case 0: return k == 1 ? 1.0 : 0.0;
        case 1: return odd ? ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (k * k) : 0.0;
        case 2: return 1.0 / k;
        default: return odd ? 1.0 / k : 0.0;
    }
}

template <typename Check>
void forEveryTable (Check&& check)
{
    for (int frame = 0; frame < WavetableSet::numFrames; ++frame)
        for (int level = 0; level < WavetableSet::numLevels; ++level)
        {
            SCOPED_TRACE ("frame " + std::to_string (frame) + ", level " + std::to_string (level));
            check (frame, level, WavetableSet::instance().table (frame, level));
        }
}
} // namespace

TEST (WavetableSet, EveryTableStartsAtZeroAndPeaksAtExactlyOne)
{
    forEveryTable ([] (int, int, const float* t) {
        EXPECT_EQ (t[0], 0.0f);

        float peak = 0.0f;

        for (int n = 0; n < size; ++n)
            peak = std::max (peak, std::abs (t[n]));

        EXPECT_EQ (peak, 1.0f);
    });
}

TEST (WavetableSet, SineAndTrianglePeakAtAQuarterCycle)
{
    forEveryTable ([] (int frame, int, const float* t) {
        if (frame <= 1)
        {
            EXPECT_EQ (t[512], 1.0f);
        }
    });
}

TEST (WavetableSet, EveryLevelOfTheSineAndTheTopLevelOfEveryFrameIsTheSameSine)
{
    const auto* sine = WavetableSet::instance().table (0, 0);

    for (int n = 0; n < size; ++n)
        ASSERT_NEAR (sine[n], std::sin (2.0 * M_PI * n / size), 1.0e-6) << n;

    forEveryTable ([sine] (int frame, int level, const float* t) {
        if (frame == 0 || level == WavetableSet::numLevels - 1)
        {
            for (int n = 0; n < size; ++n)
                ASSERT_EQ (t[n], sine[n]) << n;
        }
    });
}

// Sawtooth and square (and their partial sums) are positive over the first half cycle and negative
// over the second, crossing zero exactly half way.
TEST (WavetableSet, SawtoothAndSquareChangeSignAtHalfCycle)
{
    forEveryTable ([] (int frame, int, const float* t) {
        if (frame < 2)
            return;

        EXPECT_NEAR (t[size / 2], 0.0f, 1.0e-6f);

        for (int n = 1; n < size / 2; ++n)
        {
            ASSERT_GT (t[n], 0.0f) << n;
            ASSERT_LT (t[size - n], 0.0f) << size - n;
        }
    });
}

TEST (WavetableSet, SpectrumHoldsTheFramesHarmonicsAndNothingAboveTheLevelsLimit)
{
    forEveryTable ([] (int frame, int level, const float* t) {
        const auto bins = Spectrum::ofCycle (t, size);
        const auto limit = 256 >> level;
        const auto fundamental = bins[1];

        // Measured against the fundamental, so the normalisation of the peak drops out.
        EXPECT_LT (std::abs (bins[0]), 1.0e-6);

        for (int k = 1; k < size / 2; ++k)
        {
            const auto expected = k <= limit ? seriesAmplitude (frame, k) : 0.0;
            ASSERT_LT (std::abs (bins[(size_t) k] / fundamental - expected), 1.0e-6) << "harmonic " << k;
        }
    });
}

namespace
{
// Run in a fresh process, where the bank does not exist yet: two threads ask for it at the same
// moment, and the process exits with 0 if both got the one bank, complete.
[[noreturn]] void exitWithTwoThreadsFirstCallResult()
{
    std::atomic<int> ready { 0 };
    const WavetableSet* seen[2] {};

    auto fetch = [&] (int index) {
        ready.fetch_add (1);

        while (ready.load() < 2)
        {
        }

        seen[index] = &WavetableSet::instance();
    };

    std::thread first (fetch, 0), second (fetch, 1);
    first.join();
    second.join();

    // A bank handed out half built would differ from one built alone.
    const auto alone = std::make_unique<WavetableSet>();
    const auto* shared = seen[0]->table (0, 0);
    const auto total = WavetableSet::numFrames * WavetableSet::numLevels * size;
    const bool complete = std::equal (shared, shared + total, alone->table (0, 0));

    std::_Exit (seen[0] == seen[1] && complete ? 0 : 1);
}
} // namespace

// Two voices rendering on two threads may both be first to ask for the bank; it must be built once.
TEST (WavetableSetDeathTest, TwoThreadsCallingFirstGetTheSameCompleteBank)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (exitWithTwoThreadsFirstCallResult(), ::testing::ExitedWithCode (0), "");
}
