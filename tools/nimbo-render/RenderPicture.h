#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

// The picture written beside each WAV: a spectrogram over a waveform, with the file's figures on top.
namespace RenderPicture
{
constexpr int width = 1200;  // pixels
constexpr int height = 640;  // pixels

juce::Image draw (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::String& title,
                  const juce::String& figures);

// PNG; throws RenderError (badOutput).
void write (const juce::File& target, const juce::Image& image);
} // namespace RenderPicture
