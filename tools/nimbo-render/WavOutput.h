#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace WavOutput
{
// 24-bit integer or 32-bit float WAV; throws RenderError (badOutput).
void write (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate, bool floatSamples);
} // namespace WavOutput
