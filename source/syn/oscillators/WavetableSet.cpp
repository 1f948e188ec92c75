#include "WavetableSet.h"

#include <cmath>

namespace lum::syn
{
namespace
{
// Amplitude of harmonic k in each frame; 0 marks a harmonic the frame does not use.
double harmonicAmplitude (int frame, int k)
{
    const bool odd = (k % 2) == 1;

    switch (frame)
    {
        case 0: return k == 1 ? 1.0 : 0.0;
        case 1: return odd ? std::pow (-1.0, (k - 1) / 2) / double (k * k) : 0.0;
        case 2: return 1.0 / k;
        default: return odd ? 1.0 / k : 0.0;
    }
}
} // namespace

WavetableSet::WavetableSet()
{
    for (int frame = 0; frame < numFrames; ++frame)
    {
        for (int level = 0; level < numLevels; ++level)
        {
            auto* t = samples.data() + (frame * numLevels + level) * tableStride;
            const int highestHarmonic = 256 >> level;

            // Partials are accumulated in float, lowest first: that order fixes the rounding of every table.
            for (int k = 1; k <= highestHarmonic; ++k)
            {
                const auto amplitude = harmonicAmplitude (frame, k);

                if (amplitude == 0.0)
                    continue;

                for (int n = 0; n < tableSize; ++n)
                    t[n] += (float) (std::sin ((n * (k * 6.283185307179586)) * 0.00048828125) * amplitude);
            }

            double peak = 0.0;

            for (int n = 0; n < tableSize; ++n)
                peak = std::max (peak, std::abs ((double) t[n]));

            if (peak > 0.0)
                for (int n = 0; n < tableSize; ++n)
                    t[n] = (float) (t[n] / peak);

            t[tableSize] = t[0];
        }
    }
}

const WavetableSet& WavetableSet::instance()
{
    static const WavetableSet bank;
    return bank;
}
} // namespace lum::syn
