#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Measurements on rendered audio, as a listener's ear or a tuner would make them.
namespace AudioMeasure
{
// Frequency from the rising zero crossings (interpolated) between two sample positions.
double zeroCrossingFrequency (const float* samples, int start, int end, double sampleRate);

// Amplitude of the component at a frequency (Hann-windowed single-bin DFT), 1.0 for a full-scale sine.
double toneAmplitude (const float* samples, int start, int end, double frequency, double sampleRate);

float peak (const float* samples, int start, int end);

// The largest change from one sample to the next: a click stands out above a wave's own steps.
float largestStep (const float* samples, int start, int end);

// The largest difference between two renders of the same length, over all channels of the first.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace AudioMeasure
