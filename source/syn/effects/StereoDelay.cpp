/*
 * Runs two delay lines a block at a time. Settings are clamped and ramped, or set outright while
 * silent. Then each sample reads both lines at the gliding time, mixes them across and feeds them
 * back through the tone filters and the soft limit, and blends wet over dry in place. The cut
 * filters are redesigned once per 32-sample piece, and the silence watch lets quiet blocks return
 * early.
 */
#include "StereoDelay.h"

#include "syn/effects/SettingRamp.h"
#include "syn/effects/SoftLimit.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
void StereoDelay::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    const auto samplesPerMs = sampleRate / 1000.0;
    for (auto& line : lines)
        line.prepare ((int) std::ceil (maxTimeMs * samplesPerMs) + 4);
    time.prepare (sampleRate, glideSeconds);
    for (auto* value : { &feedback, &mix, &crossing })
        value->reset (sampleRate, rampSeconds);
    lowCut.reset (sampleRate, rampSeconds);
    highCut.reset (sampleRate, rampSeconds);
    // Sound can sit unheard in a line for its whole length.
    silence.prepare (sampleRate, maxTimeMs / 1000.0 + 0.1);
    reset();
}

void StereoDelay::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
    for (auto& tone : tones)
        tone = {};
    silence.reset();
}

float StereoDelay::onePoleCoefficient (float hz) const noexcept
{
    // The one-pole coefficient 1 - exp(-2 pi f / fs), with f held below 0.45 of the rate: a 60 Hz
    // cut at 48 kHz gives about 0.0078.
    return 1.0f - std::exp (-6.2831853f * std::min (hz, (float) (0.45 * sampleRate)) / (float) sampleRate);
}

void StereoDelay::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputQuiet = SilenceWatch::isQuiet (left, right, numSamples);
    const auto atOnce = silence.isSilent();
    rampTo (feedback, Settings::feedbackRange.clamp (settings.feedback), atOnce);
    rampTo (mix, Settings::mixRange.clamp (settings.mix), atOnce);
    rampTo (crossing, settings.pingPong ? 1.0f : 0.0f, atOnce);
    rampTo (lowCut, Settings::lowCutRange.clamp (settings.lowCutHz), atOnce);
    rampTo (highCut, Settings::highCutRange.clamp (settings.highCutHz), atOnce);
    // Whole samples, the nearest (a half rounds up): an echo lands exactly on the sample its time names,
    // and a held time reads no sample between two, which would dull every repeat a little more.
    const auto targetSamples = std::round ((double) Settings::timeRange.clamp (settings.timeMs) * sampleRate / 1000.0);
    // While silent the time jumps to its target, so the next sound starts on it instead of gliding
    // there.
    if (atOnce)
        time.samples = targetSamples;
    // Nothing held and nothing coming in: the ramps already sit on their targets, so the lines
    // need not run.
    if (inputQuiet && atOnce)
        return;

    float peak = 0.0f;
    for (int start = 0; start < numSamples; start += tonePieceSamples)
    {
        const auto length = std::min (tonePieceSamples, numSamples - start);
        // The multiplicative ramps move a whole piece at once, and the filters are designed from
        // where they land, not sample by sample.
        lowCut.skip (length);
        highCut.skip (length);
        const auto lowCoefficient = onePoleCoefficient (lowCut.getCurrentValue());
        const auto highCoefficient = onePoleCoefficient (highCut.getCurrentValue());
        for (int i = start; i < start + length; ++i)
        {
            const auto delaySamples = time.next (targetSamples);
            const auto wetLeft = lines[0].readCubic (delaySamples);
            const auto wetRight = lines[1].readCubic (delaySamples);

            const auto cross = crossing.getNextValue();
            const auto amount = feedback.getNextValue();
            const auto mono = 0.5f * (left[i] + right[i]);
            // At cross 0 each channel feeds its own line. At cross 1 the left line takes the mono
            // sum, the right line takes no dry input, and each line's feedback comes from the
            // other line.
            const auto intoLeft = left[i] + cross * (mono - left[i]) + amount * (wetLeft + cross * (wetRight - wetLeft));
            const auto intoRight = (1.0f - cross) * right[i] + amount * (wetRight + cross * (wetLeft - wetRight));
            // Limited last, so nothing read back, and so nothing heard, is ever beyond full scale.
            lines[0].write (softLimit (tones[0].process (intoLeft, highCoefficient, lowCoefficient)));
            lines[1].write (softLimit (tones[1].process (intoRight, highCoefficient, lowCoefficient)));

            const auto share = mix.getNextValue();
            left[i] += share * (wetLeft - left[i]);
            right[i] += share * (wetRight - right[i]);
            peak = std::max (peak, std::max (std::abs (wetLeft), std::abs (wetRight)));
        }
    }

    // The tail has stayed below the floor for the whole hold, so the lines and the filter states
    // are cleared exactly.
    if (silence.observe (inputQuiet, peak, numSamples))
        reset();
}
} // namespace lum::syn
