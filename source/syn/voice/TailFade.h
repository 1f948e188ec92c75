#pragma once

namespace lum::syn
{
// A stolen note fades out as the tail while the voice's next note starts.
struct TailFade
{
    // Scales length gains by the fade, samplesLeft counting down to the tail's end.
    [[gnu::always_inline]] static void apply (float* gains, int length, int& samplesLeft, int fadeSamples) noexcept
    {
        for (int i = 0; i < length; ++i)
            gains[i] *= at (samplesLeft--, fadeSamples);
    }

    // From 1 down to 0 with a level slope at both ends, so the fade adds no corner of its own to the
    // waveform.
    static float at (int samplesLeft, int fadeSamples) noexcept
    {
        const auto t = (float) samplesLeft / (float) (fadeSamples + 1);
        return t * t * (3.0f - 2.0f * t);
    }
};
} // namespace lum::syn
