#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Measurements on rendered audio, as a listener's ear or a tuner would make them.
namespace AudioMeasure
{
// Frequency from the rising zero crossings (interpolated) between two sample positions.
double zeroCrossingFrequency (const float* samples, int start, int end, double sampleRate);

// Frequency of the loudest component, as a tuner reads it: the peak of a spectrum, then the phase it
// turns between the first and second halves of the stretch, precise to a thousandth of a cent on a
// steady tone.
double spectralFrequency (const float* samples, int start, int end, double sampleRate);

// Frequency of the strongest component within a quarter tone of near: the peak of the Hann-windowed
// spectrum, found by a golden-section search. It reads one note of a chord of plain sines, each to a
// hundredth of a cent when they lie a few semitones apart.
double frequencyNear (const float* samples, int start, int end, double near, double sampleRate);

// The interval from one frequency to another in cents.
double cents (double from, double to);

// Amplitude of the component at a frequency (Hann-windowed single-bin DFT), 1.0 for a full-scale sine.
double toneAmplitude (const float* samples, int start, int end, double frequency, double sampleRate);

float peak (const float* samples, int start, int end);

// The largest change from one sample to the next: a click stands out above a wave's own steps.
float largestStep (const float* samples, int start, int end);

// The largest second difference over its median: a step in a moving sound stands out as a spike.
double zipper (const std::vector<float>& samples);

// The largest difference between two renders of the same length, over all channels of the first.
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace AudioMeasure
