/*
 * Applies three biquad bands to a stereo pair in place, passing every sample through the low
 * shelf, the bell and the high shelf in turn. Both channels share the three coefficient sets but
 * keep their own filter state. Settings are clamped and ramped. While any ramp moves, the
 * coefficients are recomputed every redesignSamples samples rather than every sample.
 */
#include "Equaliser.h"

#include "syn/effects/SettingRamp.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
void Equaliser::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    for (auto& value : values)
        value.reset (sampleRate, rampSeconds);
    silence.prepare (sampleRate, 0.05);
    reset();
}

void Equaliser::reset() noexcept
{
    for (auto& channel : filters)
        for (auto& filter : channel)
            filter.reset();
    silence.reset();
}

void Equaliser::setTargets (const Settings& s, bool atOnce) noexcept
{
    using S = Settings;
    // These follow the order of values: low gain, low frequency, mid gain, mid frequency, Q, high
    // gain and high frequency. Redesign reads them by these indices.
    const float targets[numValues] = { S::gainRange.clamp (s.lowGainDb),  S::lowHzRange.clamp (s.lowHz),
                                       S::gainRange.clamp (s.midGainDb),  S::midHzRange.clamp (s.midHz),
                                       S::midQRange.clamp (s.midQ),       S::gainRange.clamp (s.highGainDb),
                                       S::highHzRange.clamp (s.highHz) };
    for (int i = 0; i < numValues; ++i)
        rampTo (values[i], targets[i], atOnce);
    // A jump leaves no ramp for process to notice, so the coefficients must be brought into line
    // here.
    if (atOnce)
        redesign();
}

void Equaliser::redesign() noexcept
{
    const auto at = [this] (int i) { return (double) values[i].getCurrentValue(); };
    bands[0] = BiquadCoefficients::lowShelf (sampleRate, at (1), at (0));
    bands[1] = BiquadCoefficients::peak (sampleRate, at (3), at (4), at (2));
    bands[2] = BiquadCoefficients::highShelf (sampleRate, at (6), at (5));
}

void Equaliser::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputQuiet = SilenceWatch::isQuiet (left, right, numSamples);
    setTargets (settings, silence.isSilent());
    if (inputQuiet && silence.isSilent())
        return;

    float* const channels[2] = { left, right };
    float peak = 0.0f;
    for (int start = 0; start < numSamples; start += redesignSamples)
    {
        const auto length = std::min (redesignSamples, numSamples - start);
        // The values are advanced a whole piece at once, and the new coefficients are used for all
        // of it. For example, a 20-sample block splits into pieces of 8, 8 and 4.
        if (std::any_of (std::begin (values), std::end (values), [] (auto& v) { return v.isSmoothing(); }))
        {
            for (auto& value : values)
                value.skip (length);
            redesign();
        }
        for (int c = 0; c < 2; ++c)
        {
            auto* samples = channels[c] + start;
            for (int i = 0; i < length; ++i)
            {
                auto x = samples[i];
                for (int band = 0; band < 3; ++band)
                    x = filters[c][band].process (bands[band], x);
                samples[i] = x;
                peak = std::max (peak, std::abs (x));
            }
        }
    }

    // A dead tail clears the filter state, so later quiet blocks can skip filtering altogether.
    if (silence.observe (inputQuiet, peak, numSamples))
        reset();
}
} // namespace lum::syn
