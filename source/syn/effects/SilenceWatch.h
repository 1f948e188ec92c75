#pragma once

namespace lum::syn
{
// Tells when an effect's tail has died away: its input and its wet signal have both stayed below
// -90 dBFS for the hold time. From then on the effect may be skipped and costs nothing.
class SilenceWatch
{
public:
    static constexpr float floorGain = 3.16227766e-5f; // -90 dBFS

    // The hold must outlast the longest stretch over which the effect can hold sound unheard.
    void prepare (double sampleRate, double holdSeconds) noexcept;

    // After a reset the effect holds nothing.
    void reset() noexcept { quietSamples = holdSamples; }

    static bool isQuiet (const float* left, const float* right, int numSamples) noexcept;

    // True on the block that completes the hold, when the effect should clear what little it still holds.
    bool observe (bool inputQuiet, float wetPeak, int numSamples) noexcept;

    bool isSilent() const noexcept { return quietSamples >= holdSamples; }

private:
    long long holdSamples = 0, quietSamples = 0;
};
} // namespace lum::syn
