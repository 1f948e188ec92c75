#pragma once

#include <algorithm>
#include <array>

namespace lum::syn
{
// The one bank of band-limited single-cycle tables every oscillator reads: four waveforms in morph
// order (sine, triangle, sawtooth, square), each at nine levels that keep 256 >> level harmonics.
class WavetableSet
{
public:
    static constexpr int numFrames = 4;
    static constexpr int numLevels = 9;
    static constexpr int tableSize = 2048;
    // Each table is followed by a copy of its first sample, so a read between two samples never wraps.
    static constexpr int tableStride = tableSize + 1;

    // Builds a private bank; only worth doing to time the build. Everything that plays shares instance().
    WavetableSet();

    // Built on the first call, from whichever thread makes it; read-only and lock-free afterwards.
    static const WavetableSet& instance();

    const float* table (int frame, int level) const noexcept
    {
        return samples.data() + (frame * numLevels + level) * tableStride;
    }

    // The largest increment (cycles per sample) each level but the last plays without aliasing.
    static constexpr double topIncrement[numLevels - 1] { 0.5 / 256, 0.5 / 128, 0.5 / 64, 0.5 / 32,
                                                          0.5 / 16,  0.5 / 8,   0.5 / 4,  0.5 / 2 };

    // The highest level whose harmonics all stay below half the sample rate at this increment
    // (cycles per sample); the floor on the increment keeps a stopped oscillator on the full table.
    static int levelFor (double increment) noexcept
    {
        // 0.5 / increment >= 256 >> level exactly when increment <= 0.5 / (256 >> level), a power of
        // two: the comparison picks the same level as the ratio would, without a division per read.
        // A NaN fails every comparison and, like its ratio, takes the top level.
        for (int level = 0; level < numLevels - 1; ++level)
            if (increment <= topIncrement[level])
                return level;

        return numLevels - 1;
    }

private:
    std::array<float, numFrames * numLevels * tableStride> samples {};
};
} // namespace lum::syn
