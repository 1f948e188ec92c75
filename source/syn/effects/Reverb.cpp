#include "Reverb.h"

#include "syn/effects/SettingRamp.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
namespace
{
// Line lengths in milliseconds at size 1: spread over a ratio of three and a half with no two in a
// simple ratio, so their echoes never line up.
constexpr float lineMs[Reverb::numLines] = { 29.9f, 33.1f, 36.7f, 40.3f, 43.9f, 47.9f, 52.1f, 56.3f,
                                             61.1f, 65.9f, 71.3f, 76.7f, 82.9f, 89.1f, 95.9f, 103.1f };
constexpr float diffuserMs[2][4] = { { 4.77f, 3.59f, 12.73f, 9.31f }, { 4.95f, 3.37f, 13.19f, 8.89f } };
constexpr float diffuserGains[4] = { 0.75f, 0.75f, 0.625f, 0.625f };
constexpr float minScale = 0.2f; // the lines' lengths at size 0, as a share of size 1's

// Orthonormal input and output: a quarter into each line, half of the lines' signed sum out.
constexpr float inputGain = 0.25f, outputGain = 0.5f;

// Each channel's own signs over the lines (the bits of the line's number), so the channels go in
// and come out along directions orthogonal to each other.
float signOf (int line, int bit) noexcept
{
    return ((line >> bit) & 1) != 0 ? -1.0f : 1.0f;
}

void hadamard (float* x) noexcept
{
    for (int half = 1; half < Reverb::numLines; half *= 2)
        for (int start = 0; start < Reverb::numLines; start += 2 * half)
            for (int i = start; i < start + half; ++i)
            {
                const auto a = x[i], b = x[i + half];
                x[i] = a + b;
                x[i + half] = a - b;
            }
}
} // namespace

void Reverb::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    const auto swaySamples = swayMs * samplesPerMs;
    for (int i = 0; i < numLines; ++i)
    {
        lineSamples[i] = lineMs[i] * samplesPerMs;
        lines[i].prepare ((int) std::ceil (lineSamples[i] + swaySamples) + 4);
        const auto place = 6.2831853f * (float) i / (float) numLines;
        swayCosine[i] = swaySamples * std::cos (place);
        swaySine[i] = swaySamples * std::sin (place);
    }
    for (int c = 0; c < 2; ++c)
    {
        preDelays[c].prepare ((int) std::ceil (Settings::preDelayRange.max * samplesPerMs) + 4);
        for (int d = 0; d < diffusersPerChannel; ++d)
        {
            auto& diffuser = diffusers[c][d];
            diffuser.delay = (int) std::lround (diffuserMs[c][d] * samplesPerMs);
            diffuser.line.prepare (diffuser.delay);
            diffuser.gain = diffuserGains[d];
        }
    }
    preDelay.prepare (sampleRate, preDelayGlideSeconds);
    for (auto* value : { &damping, &width, &mix })
        value->reset (sampleRate, rampSeconds);
    size.reset (sampleRate, sizeRampSeconds);
    decay.reset (sampleRate, rampSeconds);
    // The longest a sound can go unheard: the pre-delay, then a trip through the longest line.
    silence.prepare (sampleRate, Settings::preDelayRange.max / 1000.0 + 0.3);
    reset();
}

void Reverb::reset() noexcept
{
    for (auto& line : preDelays)
        line.clear();
    for (auto& channel : diffusers)
        for (auto& diffuser : channel)
            diffuser.line.clear();
    for (auto& line : lines)
        line.clear();
    std::fill (std::begin (lowPassed), std::end (lowPassed), 0.0f);
    silence.reset();
}

// Per block: gains for 60 dB over the decay time from each line's length now, and the damping's pole,
// each reached by the block's end in even steps: a jump in the loop's gain would click.
void Reverb::updateLoop (int numSamples, bool atOnce) noexcept
{
    scale = minScale + (1.0f - minScale) * size.getCurrentValue();
    decay.skip (numSamples);
    damping.skip (numSamples);
    const auto perSample = 1.0f / (float) numSamples;
    const auto decayPerSample = -3.0f / (decay.getCurrentValue() * (float) sampleRate);
    for (int i = 0; i < numLines; ++i)
    {
        const auto target = std::pow (10.0f, decayPerSample * lineSamples[i] * scale);
        if (atOnce)
            gains[i] = target;
        gainSteps[i] = (target - gains[i]) * perSample;
    }
    const auto amount = damping.getCurrentValue();
    const auto targetPole = amount > 0.0f ? std::exp (-6.2831853f * dampingHz / (amount * (float) sampleRate)) : 0.0f;
    if (atOnce)
        pole = targetPole;
    poleStep = (targetPole - pole) * perSample;
}

void Reverb::runLines (float intoLeft, float intoRight, float& wetLeft, float& wetRight) noexcept
{
    const auto swayS = sineOfCycles ((float) sway.cycles), swayC = sineOfCycles ((float) sway.cycles + 0.25f);
    float out[numLines];
    wetLeft = wetRight = 0.0f;
    for (int i = 0; i < numLines; ++i)
    {
        // sin (sway + place) by the sum of angles: each line sways a sixteenth of a cycle after the last.
        const auto read = lines[i].readCubic (lineSamples[i] * scale + swayS * swayCosine[i] + swayC * swaySine[i]);
        lowPassed[i] = read + pole * (lowPassed[i] - read);
        gains[i] += gainSteps[i];
        out[i] = gains[i] * lowPassed[i];
        wetLeft += signOf (i, 0) * out[i];
        wetRight += signOf (i, 1) * out[i];
    }
    pole += poleStep;
    hadamard (out);
    for (int i = 0; i < numLines; ++i)
        lines[i].write (0.25f * out[i] + inputGain * (signOf (i, 2) * intoLeft + signOf (i, 3) * intoRight));
    wetLeft *= outputGain;
    wetRight *= outputGain;
}

void Reverb::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputQuiet = SilenceWatch::isQuiet (left, right, numSamples);
    const auto atOnce = silence.isSilent();
    rampTo (size, Settings::sizeRange.clamp (settings.size), atOnce);
    rampTo (decay, Settings::decayRange.clamp (settings.decaySeconds), atOnce);
    rampTo (damping, Settings::dampingRange.clamp (settings.damping), atOnce);
    const auto preDelaySamples = Settings::preDelayRange.clamp (settings.preDelayMs) * samplesPerMs;
    if (atOnce)
        preDelay.samples = preDelaySamples;
    rampTo (width, Settings::widthRange.clamp (settings.width), atOnce);
    rampTo (mix, Settings::mixRange.clamp (settings.mix), atOnce);
    if (inputQuiet && atOnce)
        return;

    updateLoop (numSamples, atOnce);
    const auto swayStep = (double) swayHz / sampleRate;
    float* const io[2] = { left, right };
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        // A pre-delay of 0 still reads two samples back, where the cubic has points on both sides.
        const auto delay = 2.0f + preDelay.next (preDelaySamples);
        float into[2];
        for (int c = 0; c < 2; ++c)
        {
            auto x = preDelays[c].readCubic (delay);
            preDelays[c].write (io[c][i]);
            for (auto& diffuser : diffusers[c])
                x = diffuser.process (x);
            into[c] = x;
        }

        float wetLeft, wetRight;
        runLines (into[0], into[1], wetLeft, wetRight);
        sway.advance (swayStep);
        if (size.isSmoothing())
            scale = minScale + (1.0f - minScale) * size.getNextValue();
        peak = std::max (peak, std::max (std::abs (wetLeft), std::abs (wetRight)));

        const auto mid = 0.5f * (wetLeft + wetRight), side = 0.5f * (wetLeft - wetRight) * width.getNextValue();
        const auto share = mix.getNextValue();
        left[i] += share * (mid + side - left[i]);
        right[i] += share * (mid - side - right[i]);
    }

    if (silence.observe (inputQuiet, peak, numSamples))
        reset();
}
} // namespace lum::syn
