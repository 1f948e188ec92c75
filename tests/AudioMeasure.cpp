#include "AudioMeasure.h"

#include <cmath>

namespace AudioMeasure
{
double zeroCrossingFrequency (const float* samples, int start, int end, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = start + 1; i < end; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            const auto position = (i - 1) + samples[i - 1] / (double) (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = position;
            last = position;
            ++crossings;
        }
    }
    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}

double toneAmplitude (const float* samples, int start, int end, double frequency, double sampleRate)
{
    const auto length = end - start;
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const auto window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (length - 1));
        const auto angle = 2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate;
        re += samples[start + i] * window * std::cos (angle);
        im += samples[start + i] * window * std::sin (angle);
        windowSum += window;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

float peak (const float* samples, int start, int end)
{
    float result = 0.0f;
    for (int i = start; i < end; ++i)
        result = std::max (result, std::abs (samples[i]));
    return result;
}

float largestStep (const float* samples, int start, int end)
{
    float result = 0.0f;
    for (int i = std::max (1, start); i < end; ++i)
        result = std::max (result, std::abs (samples[i] - samples[i - 1]));
    return result;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return largest;
}
} // namespace AudioMeasure
