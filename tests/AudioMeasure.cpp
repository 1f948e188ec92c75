#include "AudioMeasure.h"

#include "analysis/Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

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

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;

double hann (int i, int length) { return 0.5 - 0.5 * std::cos (twoPi * i / length); }

std::complex<double> hannDft (const float* samples, int length, double cyclesPerSample)
{
    std::complex<double> sum;
    for (int i = 0; i < length; ++i)
        sum += samples[i] * hann (i, length) * std::polar (1.0, -twoPi * cyclesPerSample * i);
    return sum;
}
} // namespace

double spectralFrequency (const float* samples, int start, int end, double sampleRate)
{
    int half = 1;
    while (half * 4 <= end - start)
        half *= 2;

    std::vector<std::complex<double>> bins ((size_t) (2 * half));
    for (int i = 0; i < 2 * half; ++i)
        bins[(size_t) i] = samples[start + i] * hann (i, 2 * half);
    analysis::fft (bins);
    size_t peakBin = 1;
    for (size_t k = 1; k < (size_t) half; ++k)
        if (std::abs (bins[k]) > std::abs (bins[peakBin]))
            peakBin = k;
    const auto a = std::log (std::abs (bins[peakBin - 1])), b = std::log (std::abs (bins[peakBin])),
               c = std::log (std::abs (bins[peakBin + 1]));
    const auto coarse = ((double) peakBin + 0.5 * (a - c) / (a - 2.0 * b + c)) / (2.0 * half); // cycles per sample

    // Off the coarse frequency by x, a tone turns x * half cycles more than it between the halves.
    const auto turn = std::arg (hannDft (samples + start + half, half, coarse) / hannDft (samples + start, half, coarse));
    const auto expected = twoPi * coarse * half;
    const auto offset = std::remainder (turn - expected, twoPi) / (twoPi * half);
    return (coarse + offset) * sampleRate;
}

double frequencyNear (const float* samples, int start, int end, double near, double sampleRate)
{
    const auto level = [&] (double hz) { return toneAmplitude (samples, start, end, hz, sampleRate); };
    const auto golden = (std::sqrt (5.0) - 1.0) / 2.0;
    auto low = near * std::exp2 (-0.5 / 12.0), high = near * std::exp2 (0.5 / 12.0);
    auto a = high - golden * (high - low), b = low + golden * (high - low);
    auto levelA = level (a), levelB = level (b);
    while (high - low > near * 1.0e-7)
    {
        if (levelA > levelB)
        {
            high = b;
            b = a;
            levelB = levelA;
            a = high - golden * (high - low);
            levelA = level (a);
        }
        else
        {
            low = a;
            a = b;
            levelA = levelB;
            b = low + golden * (high - low);
            levelB = level (b);
        }
    }
    return 0.5 * (low + high);
}

double cents (double from, double to) { return 1200.0 * std::log2 (to / from); }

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

double zipper (const std::vector<float>& samples)
{
    std::vector<double> curvature;
    for (size_t i = 2; i < samples.size(); ++i)
        curvature.push_back (std::abs ((double) samples[i] - 2.0 * samples[i - 1] + samples[i - 2]));
    const auto largest = *std::max_element (curvature.begin(), curvature.end());
    std::nth_element (curvature.begin(), curvature.begin() + (long) curvature.size() / 2, curvature.end());
    return largest / curvature[curvature.size() / 2];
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
