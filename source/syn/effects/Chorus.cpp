/*
 * Runs a chorus on a stereo pair in place. Each sample is read from its channel's delay line at a
 * swept delay, then written to it, and the wet sound is mixed with the dry. The classic and
 * ensemble readings crossfade by a smoothed share, so a mode change glides, and whichever reading
 * the share leaves unheard is not computed. A silence watch lets quiet blocks skip all work once
 * the tails have died.
 */
#include "Chorus.h"

#include "syn/effects/SettingRamp.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
namespace
{
constexpr float butterworthDamping = 1.41421356f;
constexpr float ensembleLevel = 0.57735027f; // three taps of unrelated phase sum to about sqrt 3
} // namespace

void Chorus::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    // The longest delay any sweep reaches is 7+3 = 10 ms for classic and 10+3+0.4 = 13.4 ms for
    // ensemble. At 48 kHz that is 643.2 samples, so each line is prepared for 648, and the extra
    // covers the cubic read's point beyond the wanted one.
    const auto longestMs = std::max (classicCentreMs + classicSweepMs, ensembleCentreMs + ensembleSweepMs + shimmerSweepMs);
    for (auto& line : lines)
        line.prepare ((int) std::ceil (longestMs * samplesPerMs) + 4);
    for (auto& filter : darkening)
    {
        filter.sampleRate = sampleRate;
        filter.setCoefficients (ensembleCutoffHz, butterworthDamping);
    }
    for (auto* value : { &depth, &mix, &ensembleShare })
        value->reset (sampleRate, rampSeconds);
    silence.prepare (sampleRate, 0.05);
    reset();
}

void Chorus::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
    for (auto& filter : darkening)
        filter.reset();
    silence.reset();
}

float Chorus::classicWet (int channel, float slow, float depthNow) const noexcept
{
    const auto sweep = sineOfCycles (slow + 0.25f * (float) channel);
    // At depth 1 the delay swings between 4 and 10 ms. The right channel's sweep is offset by a
    // quarter cycle.
    return lines[channel].readCubic ((classicCentreMs + classicSweepMs * depthNow * sweep) * samplesPerMs);
}

float Chorus::ensembleWet (int channel, float slow, float fast, float depthNow) noexcept
{
    float sum = 0.0f;
    for (int tap = 0; tap < ensembleTaps; ++tap)
    {
        // A sixth of a cycle on from a third-spaced set turns every sweep upside down.
        const auto offset = (float) tap / (float) ensembleTaps + (float) channel / (2.0f * ensembleTaps);
        const auto sweepMs = ensembleSweepMs * sineOfCycles (slow + offset) + shimmerSweepMs * sineOfCycles (fast + offset);
        // At depth 1 each tap's delay moves within 10 ± 3.4 ms, and the shimmer adds its small,
        // fast wobble on top of the slow sweep.
        sum += lines[channel].readCubic ((ensembleCentreMs + depthNow * sweepMs) * samplesPerMs);
    }
    // Only the filter's low-pass output is kept, which dulls the highs above ensembleCutoffHz.
    return darkening[channel].process (sum * ensembleLevel).lp;
}

void Chorus::process (float* left, float* right, int numSamples, const Settings& settings) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputQuiet = SilenceWatch::isQuiet (left, right, numSamples);
    const auto wantEnsemble = settings.mode == Mode::ensemble ? 1.0f : 0.0f;
    // A line that starts to be heard starts from quiet, not from what it held long ago.
    if (wantEnsemble > 0.0f && ensembleShare.getCurrentValue() == 0.0f)
        for (auto& filter : darkening)
            filter.reset();

    // While the watch reports silence, the ramps are given atOnce, and a quiet block then returns
    // untouched. The LFO phases do not advance during such blocks.
    const auto atOnce = silence.isSilent();
    rampTo (depth, Settings::depthRange.clamp (settings.depth), atOnce);
    rampTo (mix, Settings::mixRange.clamp (settings.mix), atOnce);
    rampTo (ensembleShare, wantEnsemble, atOnce);
    if (inputQuiet && atOnce)
        return;

    const auto slowStep = (double) Settings::rateRange.clamp (settings.rateHz) / sampleRate;
    const auto fastStep = (double) shimmerHz / sampleRate;
    float* const channels[2] = { left, right };
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto slow = slowPhase.advance (slowStep);
        const auto fast = fastPhase.advance (fastStep);
        const auto depthNow = depth.getNextValue();
        const auto mixNow = mix.getNextValue();
        const auto share = ensembleShare.getNextValue();
        for (int c = 0; c < 2; ++c)
        {
            const auto dry = channels[c][i];
            const auto classic = share < 1.0f ? classicWet (c, slow, depthNow) : 0.0f;
            const auto ensemble = share > 0.0f ? ensembleWet (c, slow, fast, depthNow) : 0.0f;
            // The write comes after both reads, so a delay of d reads the sample from d samples
            // before this one.
            lines[c].write (dry);
            // A share of 0 gives pure classic and 1 gives pure ensemble, with a linear crossfade
            // between them.
            const auto wet = classic + share * (ensemble - classic);
            peak = std::max (peak, std::abs (wet));
            channels[c][i] = dry + mixNow * (wet - dry);
        }
    }

    // The watch is told whether the input was quiet and how loud the wet output peaked. When it
    // reports that the tail has died, the lines and filters are cleared.
    if (silence.observe (inputQuiet, peak, numSamples))
        reset();
}
} // namespace lum::syn
