#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The host's bypass as a short fade instead of a cut. The instrument keeps playing underneath, so the
// fade is all a listener hears of the switch, in either direction.
class BypassFade
{
public:
    void prepare (double sampleRate)
    {
        gain.reset (sampleRate, fadeSeconds);
    }

    // Fades the block toward silence while bypassed and back to full after; settled at full, it
    // leaves the block untouched.
    void apply (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
    {
        gain.setTargetValue (bypassed ? 0.0f : 1.0f);
        if (gain.isSmoothing())
            gain.applyGain (buffer, buffer.getNumSamples());
        else if (bypassed)
            buffer.clear();
    }

private:
    static constexpr double fadeSeconds = 0.005;
    juce::SmoothedValue<float> gain { 1.0f };
};
