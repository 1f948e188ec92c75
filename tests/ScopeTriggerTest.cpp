#include "ui/ScopeTrigger.h"
#include "ui/ScopeView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double frequency = 220.0;
constexpr double period = sampleRate / frequency; // samples
constexpr double twoPi = 6.283185307179586;

using Signal = std::function<float (int64_t sample)>;

// Where each frame's window starts, as a share of the wave's period, when the history takes a new
// stretch of the signal each frame as the editor's clock feeds it (a stretch no whole number of periods).
std::vector<double> startPhases (const Signal& signal, int frames)
{
    constexpr int history = lum::ui::ScopeView::historySamples, window = lum::ui::ScopeView::windowSamples;
    constexpr int stretch = 1650;
    std::vector<float> samples ((size_t) history), shown;
    std::vector<double> phases;
    for (int frame = 0; frame < frames; ++frame)
    {
        const auto first = (int64_t) frame * stretch;
        for (int i = 0; i < history; ++i)
            samples[(size_t) i] = signal (first + i);
        const auto start = lum::ui::scopeTrigger (samples.data(), history, window, shown.empty() ? nullptr : shown.data());
        shown.assign (samples.begin() + start, samples.begin() + start + window);
        phases.push_back (std::fmod ((double) (first + start) / period, 1.0));
    }
    return phases;
}

// The largest distance, around the cycle, of any frame's start from the first frame's.
double largestPhaseMove (const std::vector<double>& phases)
{
    double largest = 0.0;
    for (const auto phase : phases)
    {
        const auto distance = std::abs (phase - phases.front());
        largest = std::max (largest, std::min (distance, 1.0 - distance));
    }
    return largest;
}

float square (int64_t n) { return std::sin (twoPi * frequency * (double) n / sampleRate) >= 0.0 ? 0.5f : -0.5f; }

// Mostly its second harmonic: it rises through zero twice a period, at two different slopes.
float twoCrossings (int64_t n)
{
    const auto phase = twoPi * frequency * (double) n / sampleRate;
    return (float) (0.3 * std::sin (phase) + 0.6 * std::sin (2.0 * phase + 0.5));
}

// Five saws 10 cents apart, as a unison stack plays them: their sum beats and its crossings wander.
float unisonSaw (int64_t n)
{
    const double startPhases[] = { 0.0, 0.13, 0.42, 0.71, 0.86 };
    double sum = 0.0;
    for (int copy = 0; copy < 5; ++copy)
    {
        const auto copyFrequency = frequency * std::pow (2.0, (copy - 2) * 10.0 / 1200.0);
        sum += 2.0 * std::fmod (copyFrequency * (double) n / sampleRate + startPhases[copy], 1.0) - 1.0;
    }
    return (float) (sum / 5.0);
}
} // namespace

// A few frames of a steady wave: the window starts at the same point of the wave's cycle every time.
TEST (ScopeTrigger, TheWindowStartsAtTheSamePhaseFrameAfterFrame)
{
    const struct
    {
        const char* wave;
        Signal signal;
    } cases[] = { { "square", square }, { "two rising crossings a period", twoCrossings }, { "unison saw", unisonSaw } };

    for (const auto& c : cases)
        EXPECT_LT (largestPhaseMove (startPhases (c.signal, 6)), 0.01) << c.wave;
}

TEST (ScopeTrigger, WithNothingShownTakesTheLatestCrossingAndWithoutOneTheNewestWindow)
{
    std::vector<float> history (64, -1.0f);
    history[10] = history[40] = 1.0f;
    EXPECT_EQ (lum::ui::scopeTrigger (history.data(), 64, 16, nullptr), 40);

    std::fill (history.begin(), history.end(), 0.25f);
    EXPECT_EQ (lum::ui::scopeTrigger (history.data(), 64, 16, nullptr), 48);
}
