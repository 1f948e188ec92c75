/*
 * Runs a stereo phaser in pieces of pieceSamples. Each block clamps the settings and hands them to
 * their ramps along with whether the effect was silent, then handles a change of stage count, and
 * returns at once on quiet input while silent. Otherwise every piece advances the LFO, works out
 * each channel's all-pass coefficient at the piece's end and draws it straight from the last
 * piece's end. Every sample then adds the soft-limited feedback of the previous output and runs
 * the stages. The peak of the wet signal goes to the silence watch, which can clear all state.
 */
#include "Phaser.h"

#include "syn/effects/SettingRamp.h"
#include "syn/effects/SoftLimit.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
void Phaser::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    // stageFade shares the 30 ms ramp, so a change of stage count crossfades over that time.
    for (auto* value : { &depth, &feedback, &mix, &stageFade })
        value->reset (sampleRate, rampSeconds);
    silence.prepare (sampleRate, 0.05);
    reset();
}

void Phaser::reset() noexcept
{
    for (auto& channel : channels)
        channel = {};
    silence.reset();
}

// The bilinear all-pass (a + z^-1) / (1 + a z^-1) turns the phase by a quarter cycle at the sweep's
// frequency.
float Phaser::coefficientAt (float cycles, float depthNow) const noexcept
{
    // With depth 1 the sine's peaks take the centre to 700 × 2^2.5 ≈ 3960 Hz and down to about 124
    // Hz.
    const auto hz = centreHz * std::exp2 (depthNow * sweepOctaves * sineOfCycles (cycles));
    // The cap at 0.45 of the rate keeps the tan argument under a quarter turn, so t stays finite
    // and positive and the coefficient stays between -1 and 1.
    const auto t = std::tan (3.14159265f * std::min (hz, (float) (0.45 * sampleRate)) / (float) sampleRate);
    return (t - 1.0f) / (t + 1.0f);
}

float Phaser::runStages (Channel& channel, float input, float a, int numStages, float fade) noexcept
{
    auto x = input;
    const auto fromTap = std::min (fromStages, numStages), toTap = std::min (toStages, numStages);
    float fromOut = 0.0f, toOut = 0.0f;
    for (int s = 0; s < numStages; ++s)
    {
        // Transposed direct form of (a + z^-1) / (1 + a z^-1): state[s] holds the one stored value
        // of stage s.
        const auto y = a * x + channel.state[s];
        channel.state[s] = x - a * y;
        x = y;
        if (s + 1 == fromTap)
            fromOut = x;
        if (s + 1 == toTap)
            toOut = x;
    }
    return fromOut + fade * (toOut - fromOut);
}

void Phaser::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputQuiet = SilenceWatch::isQuiet (left, right, numSamples);
    // Taken from the end of the previous block: while silent, settings and stage count jump
    // instead of ramping.
    const auto atOnce = silence.isSilent();
    rampTo (depth, Settings::depthRange.clamp (settings.depth), atOnce);
    rampTo (feedback, Settings::feedbackRange.clamp (settings.feedback), atOnce);
    rampTo (mix, Settings::mixRange.clamp (settings.mix), atOnce);

    // A new stage count fades in from the old one's output; one that arrives mid-fade waits its turn.
    const auto wanted = std::clamp (settings.stages, minStages, maxStages);
    if (atOnce)
        fromStages = toStages = wanted;
    else if (! stageFade.isSmoothing() && wanted != toStages)
    {
        fromStages = toStages;
        toStages = wanted;
        // Stages that join start from rest.
        for (auto& channel : channels)
            std::fill (channel.state + fromStages, channel.state + maxStages, 0.0f);
        stageFade.setCurrentAndTargetValue (0.0f);
        stageFade.setTargetValue (1.0f);
    }
    // Nothing is written, so the buffer passes through unchanged.
    if (inputQuiet && atOnce)
        return;

    // Cycles per sample: 0.4 Hz at 48 kHz is about 8.3e-6.
    const auto step = (double) Settings::rateRange.clamp (settings.rateHz) / sampleRate;
    float* const io[2] = { left, right };
    float peak = 0.0f;
    for (int start = 0; start < numSamples; start += pieceSamples)
    {
        const auto length = std::min (pieceSamples, numSamples - start);
        const auto startCycles = (float) phase.cycles;
        // The phase wraps at 1, so endCycles can be below startCycles; only the coefficients are
        // interpolated, never the phases, so a wrap does no harm.
        const auto endCycles = phase.advance (step * length);
        depth.skip (length);
        float feedbacks[pieceSamples], mixes[pieceSamples], fades[pieceSamples];
        for (int i = 0; i < length; ++i)
        {
            feedbacks[i] = feedback.getNextValue();
            mixes[i] = mix.getNextValue();
            fades[i] = stageFade.getNextValue();
        }
        const auto numStages = std::max (fromStages, toStages);
        for (int c = 0; c < 2; ++c)
        {
            auto& channel = channels[c];
            const auto offset = stereoOffsetCycles * (float) c;
            // Each piece starts from the coefficient the last one ended on; only the first piece
            // after silence works it out afresh, since reset left it at 0.
            const auto from = atOnce && start == 0 ? coefficientAt (startCycles + offset, depth.getCurrentValue()) : channel.coefficient;
            const auto to = coefficientAt (endCycles + offset, depth.getCurrentValue());
            channel.coefficient = to;
            const auto slope = (to - from) / (float) length;
            auto* samples = io[c] + start;
            for (int i = 0; i < length; ++i)
            {
                const auto dry = samples[i];
                const auto fed = dry + feedbacks[i] * softLimit (channel.output);
                // i + 1 makes the last sample land exactly on "to", where the next piece starts.
                const auto wet = runStages (channel, fed, from + slope * (float) (i + 1), numStages, fades[i]);
                channel.output = wet;
                peak = std::max (peak, std::abs (wet));
                samples[i] = dry + mixes[i] * (wet - dry);
            }
        }
        // With the fade over, both taps are the same stage and the blend in runStages changes
        // nothing.
        if (! stageFade.isSmoothing())
            fromStages = toStages;
    }

    if (silence.observe (inputQuiet, peak, numSamples))
        reset();
}
} // namespace lum::syn
