/*
 * Runs the stereo reverb block by block. Settings are clamped and ramped, and a quiet block while
 * silent returns untouched. Decay and damping are set on the loop once per block, and ReverbLoop
 * glides its gains across the whole block. The block then goes in pieces of ReverbLoop::maxPiece:
 * the pre-delay and diffusers fill the loop's input, the loop reads with the size scale drawn from
 * the piece's start to its end, and the wet pair is widened and mixed into the dry.
 */
#include "Reverb.h"

#include "syn/effects/SettingRamp.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
namespace
{
// Left and right lengths differ slightly, so the two channels smear a click differently.
constexpr float diffuserMs[2][4] = { { 4.77f, 3.59f, 12.73f, 9.31f }, { 4.95f, 3.37f, 13.19f, 8.89f } };
constexpr float diffuserGains[4] = { 0.75f, 0.75f, 0.625f, 0.625f };
} // namespace

void Reverb::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    samplesPerMs = (float) (sampleRate / 1000.0);
    loop.prepare (sampleRate);
    for (int c = 0; c < 2; ++c)
    {
        // At 48 kHz this is 9600 + 4 samples; the spare covers the two-sample offset in diffuse
        // and the cubic's outer points.
        preDelays[c].prepare ((int) std::ceil (Settings::preDelayRange.max * samplesPerMs) + 4);
        for (int d = 0; d < diffusersPerChannel; ++d)
        {
            auto& diffuser = diffusers[c][d];
            // For example, 4.77 ms at 48 kHz is 228.96, rounded to 229 samples.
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
    loop.reset();
    silence.reset();
}

void Reverb::diffuse (float* intoLeft, float* intoRight, const float* left, const float* right, int numSamples,
                      double preDelaySamples) noexcept
{
    const float* const io[2] = { left, right };
    float* const into[2] = { intoLeft, intoRight };
    for (int i = 0; i < numSamples; ++i)
    {
        // A pre-delay of 0 still reads two samples back, where the cubic has points on both sides.
        const auto delay = 2.0f + preDelay.next (preDelaySamples);
        for (int c = 0; c < 2; ++c)
        {
            // Read before write, so the delay is counted back from the last sample already stored.
            auto x = preDelays[c].readCubic (delay);
            preDelays[c].write (io[c][i]);
            for (auto& diffuser : diffusers[c])
                x = diffuser.process (x);
            into[c][i] = x;
        }
    }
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

    // Both jump to where their ramps are at the block's end; setLoop then spreads the change in
    // loop gain and pole over numSamples.
    decay.skip (numSamples);
    damping.skip (numSamples);
    loop.setLoop (scaleNow(), decay.getCurrentValue(), damping.getCurrentValue(), numSamples, atOnce);
    float peak = 0.0f;
    for (int start = 0; start < numSamples; start += ReverbLoop::maxPiece)
    {
        const auto length = std::min (ReverbLoop::maxPiece, numSamples - start);
        float intoLeft[ReverbLoop::maxPiece], intoRight[ReverbLoop::maxPiece], wetLeft[ReverbLoop::maxPiece], wetRight[ReverbLoop::maxPiece];
        diffuse (intoLeft, intoRight, left + start, right + start, length, preDelaySamples);
        // Read before and after the skip, so the loop's read positions glide from one size to the
        // next across the piece.
        const auto startScale = scaleNow();
        size.skip (length);
        loop.process (intoLeft, intoRight, wetLeft, wetRight, length, startScale, scaleNow());

        for (int i = 0; i < length; ++i)
        {
            peak = std::max (peak, std::max (std::abs (wetLeft[i]), std::abs (wetRight[i])));
            // Width scales only the side: 0 gives the mid on both channels, 1 gives the wet pair
            // as it is.
            const auto mid = 0.5f * (wetLeft[i] + wetRight[i]), side = 0.5f * (wetLeft[i] - wetRight[i]) * width.getNextValue();
            const auto share = mix.getNextValue();
            auto& l = left[start + i];
            auto& r = right[start + i];
            // Crossfade from dry to wet: mix 0 keeps the input, mix 1 leaves only the reverb.
            l += share * (mid + side - l);
            r += share * (mid - side - r);
        }
    }

    // Fed the wet peak, not the mixed output, so a dry signal still playing does not keep the
    // reverb awake.
    if (silence.observe (inputQuiet, peak, numSamples))
        reset();
}
} // namespace lum::syn
