#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// Sends a setting's ramp towards a new value, or puts it there at once while nothing sounds (after
// a reset, or once the tail has died), so a sound starts on its settings instead of gliding to them.
template <typename Smoothing>
void rampTo (juce::SmoothedValue<float, Smoothing>& value, float target, bool atOnce) noexcept
{
    if (atOnce)
        value.setCurrentAndTargetValue (target);
    else
        value.setTargetValue (target);
}
} // namespace lum::syn
