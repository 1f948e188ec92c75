#pragma once

namespace lum::syn
{
// Runs one channel of a nonlinearity at four times the rate. Both ways pass through the same
// elliptic low-pass at the high rate: flat within +-0.01 dB below 0.40 of the base rate, at least
// 80 dB down above 0.45. On the way up it keeps the top of the band, whose images would otherwise
// intermodulate in the shaper; on the way down it removes what would fold back. Recursive filters,
// so nothing is delayed by a fixed amount: the group delay is about 4.6 base-rate samples at low
// frequencies and there is no latency to report.
class Oversampler
{
public:
    static constexpr int factor = 4;

    void reset() noexcept;

    // True when the filters hold nothing audible any more; they are then cleared exactly, so that
    // silence in gives silence out without running them.
    bool settle() noexcept;

    // out receives factor * numSamples samples.
    void up (const float* in, float* out, int numSamples) noexcept;

    // in holds factor * numSamples samples.
    void down (const float* in, float* out, int numSamples) noexcept;

    // Two channels at once, each on its own oversampler, side by side in one SSE2 register: each lane
    // is the arithmetic of one channel alone, so the output is the same to the bit.
    static void up (Oversampler& first, Oversampler& second, const float* const in[2], float* const out[2],
                    int numSamples) noexcept;
    static void down (Oversampler& first, Oversampler& second, const float* const in[2], float* const out[2],
                      int numSamples) noexcept;

private:
    static constexpr int numSections = 6;

    struct Lowpass
    {
        double s1[numSections] {};
        double s2[numSections] {};

        bool settle() noexcept;
    };

    static void up (Lowpass& first, Lowpass* second, const float* const in[2], float* const out[2], int numSamples) noexcept;
    static void down (Lowpass& first, Lowpass* second, const float* const in[2], float* const out[2], int numSamples) noexcept;

    Lowpass upFilter, downFilter;
};
} // namespace lum::syn
