/*
 * Counts quiet samples towards the hold. Any block whose input or wet peak reaches the floor
 * starts the count again, and each quiet block adds its length.
 */
#include "SilenceWatch.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
void SilenceWatch::prepare (double sampleRate, double holdSeconds) noexcept
{
    holdSamples = (long long) std::ceil (sampleRate * holdSeconds);
    reset();
}

bool SilenceWatch::isQuiet (const float* left, const float* right, int numSamples) noexcept
{
    float peak = 0.0f;
    for (int i = 0; i < numSamples; ++i)
        peak = std::max (peak, std::max (std::abs (left[i]), std::abs (right[i])));
    return peak < floorGain;
}

bool SilenceWatch::observe (bool inputQuiet, float wetPeak, int numSamples) noexcept
{
    if (! inputQuiet || wetPeak >= floorGain)
    {
        quietSamples = 0;
        return false;
    }
    const auto wasSilent = isSilent();
    // The cap stops the count growing without end, and the edge is reported only on the block that
    // first reaches the hold.
    quietSamples = std::min (quietSamples + numSamples, holdSamples);
    return ! wasSilent && isSilent();
}
} // namespace lum::syn
