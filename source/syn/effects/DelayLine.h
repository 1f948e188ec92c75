#pragma once

#include <cstddef>
#include <vector>

namespace lum::syn
{
// A ring of past samples, read before each write: read (d) is the sample written d writes ago.
// Its length is a power of two so a position wraps with a mask.
class DelayLine
{
public:
    // Allocates room for delays up to maxDelaySamples, fractional ones included.
    void prepare (int maxDelaySamples);
    void clear() noexcept;

    float read (int delay) const noexcept { return buffer[(std::size_t) ((writePosition - delay) & mask)]; }

    // Between samples by a cubic (Hermite) curve, which keeps a moving read free of the dull, wobbling
    // highs of a straight line. delay >= 2.
    float readCubic (float delay) const noexcept;

    void write (float sample) noexcept
    {
        buffer[(std::size_t) writePosition] = sample;
        writePosition = (writePosition + 1) & mask;
    }

private:
    std::vector<float> buffer;
    int mask = 0, writePosition = 0;
};
} // namespace lum::syn
