#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace lum::syn
{
// A controller as a voice hears it: each new position is reached along a straight line no steeper than
// maxStep per sample, so a wheel or pressure jump moves the sound without a zipper step. The line is
// worked out once per block; the per-sample loop only reads it.
struct ControlRamp
{
    // One block's stretch of the line: it climbs for the first length samples, then holds.
    struct Segment
    {
        float start, step, end;
        int length;

        float at (int sample) const noexcept { return sample < length ? start + step * (float) (sample + 1) : end; }
    };

    float value = 0.0f; // where the ramp stands at the end of the last block

    Segment advance (float target, float maxStep, int numSamples) noexcept
    {
        const auto start = value;
        const auto distance = target - start;
        const auto length = distance == 0.0f ? 0 : juce::jmin (numSamples, (int) std::ceil (std::abs (distance) / maxStep));
        const auto moved = juce::jlimit (-maxStep * (float) length, maxStep * (float) length, distance);
        value = length < numSamples ? target : start + moved;
        return { start, length > 0 ? moved / (float) length : 0.0f, value, length };
    }
};
} // namespace lum::syn
