#include "EffectRig.h"

#include "syn/effects/Reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using lum::syn::Reverb;

namespace
{
Reverb::Settings wetOnly (float decaySeconds)
{
    Reverb::Settings settings;
    settings.decaySeconds = decaySeconds;
    settings.damping = 0.0f;
    settings.preDelayMs = 0.0f;
    settings.mix = 1.0f;
    return settings;
}

juce::AudioBuffer<float> impulseResponse (const Reverb::Settings& settings, double seconds)
{
    auto reverb = EffectRig::prepared<Reverb>();
    auto buffer = EffectRig::impulse (seconds);
    EffectRig::run (reverb, buffer, settings);
    return buffer;
}

// The decay time from the Schroeder curve (the energy still to come, integrated backwards from the
// end): twice the time it takes to fall from -5 dB to -35 dB.
double rt60Of (const juce::AudioBuffer<float>& response)
{
    std::vector<double> remaining ((size_t) response.getNumSamples() + 1, 0.0);
    for (int i = response.getNumSamples() - 1; i >= 0; --i)
    {
        const double l = response.getSample (0, i), r = response.getSample (1, i);
        remaining[(size_t) i] = remaining[(size_t) i + 1] + l * l + r * r;
    }
    const auto crossing = [&] (double db) {
        size_t i = 0;
        while (10.0 * std::log10 (remaining[i] / remaining[0]) > db)
            ++i;
        return (double) i / EffectRig::rate;
    };
    return 2.0 * (crossing (-35.0) - crossing (-5.0));
}

double correlation (const juce::AudioBuffer<float>& buffer, int start)
{
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (int i = start; i < buffer.getNumSamples(); ++i)
    {
        const double l = buffer.getSample (0, i), r = buffer.getSample (1, i);
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    return lr / std::sqrt (ll * rr);
}
} // namespace

// From half a second to the longest, small room and large: the measured decay within 5 % of the one set
// (shorter ones ring on in the diffusers, which take about 0.2 s of their own). The response runs on
// past -60 dB so the end cut off from the Schroeder curve leaves its slope alone.
TEST (Reverb, ImpulseResponseDecaysInTheTimeSet)
{
    for (const auto seconds : { 0.5f, 1.0f, 2.0f, 4.0f, 10.0f, 20.0f })
    {
        for (const auto size : { 0.0f, 0.5f, 1.0f })
        {
            auto settings = wetOnly (seconds);
            settings.size = size;
            const auto measured = rt60Of (impulseResponse (settings, 1.1 * seconds + 0.3));
            EXPECT_NEAR (measured, seconds, 0.05 * seconds) << "size " << size;
        }
    }
}

// Damping takes the highs away sooner: the decay of the response's slope (its first difference, which
// weighs the highs) falls to half the decay time or less, while undamped it stays near it (the swaying
// lines' interpolation dulls the highs a little).
TEST (Reverb, DampingShortensTheDecayOfTheHighs)
{
    const struct
    {
        float damping;
        double lowest, highest; // the highs' decay time over the one set
    } cases[] = { { 0.0f, 0.7, 1.05 }, { 0.5f, 0.25, 0.5 }, { 1.0f, 0.2, 0.4 } };
    for (const auto& c : cases)
    {
        auto settings = wetOnly (2.0f);
        settings.damping = c.damping;
        auto response = impulseResponse (settings, 2.0);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = response.getNumSamples() - 1; i > 0; --i)
                response.setSample (channel, i, response.getSample (channel, i) - response.getSample (channel, i - 1));
        const auto ratio = rt60Of (response) / 2.0;
        EXPECT_GT (ratio, c.lowest) << c.damping;
        EXPECT_LT (ratio, c.highest) << c.damping;
    }
}

// The wet sound's first arrival moves by the pre-delay, give or take the lines' sway.
TEST (Reverb, PreDelayHoldsTheWetSoundBack)
{
    const auto firstArrival = [] (float ms) {
        auto settings = wetOnly (1.0f);
        settings.preDelayMs = ms;
        const auto response = impulseResponse (settings, 0.5);
        int first = 0;
        while (std::abs (response.getSample (0, first)) < 1e-4f && std::abs (response.getSample (1, first)) < 1e-4f)
            ++first;
        return first;
    };
    const auto none = firstArrival (0.0f);
    for (const auto ms : { 1.0f, 50.0f, 200.0f })
        EXPECT_NEAR (firstArrival (ms) - none, EffectRig::samples (ms / 1000.0), 2.0 * EffectRig::samples (lum::syn::ReverbLoop::swayMs / 1000.0)) << ms;
}

// At width 0 the wet sound is the same on both sides; at full width the two sides are unrelated.
TEST (Reverb, WidthSpreadsTheTail)
{
    const struct
    {
        float width;
        double lowest, highest;
    } cases[] = { { 0.0f, 0.9999, 1.0001 }, { 1.0f, -0.3, 0.3 } };
    for (const auto& c : cases)
    {
        auto settings = wetOnly (2.0f);
        settings.width = c.width;
        const auto response = impulseResponse (settings, 1.5);
        const auto r = correlation (response, EffectRig::samples (0.2));
        EXPECT_GT (r, c.lowest) << c.width;
        EXPECT_LT (r, c.highest) << c.width;
    }
}
