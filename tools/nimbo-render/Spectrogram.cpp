/*
 * Computes evenly spaced short-time spectra of a buffer once, at construction, and answers
 * band-level queries from them. Each column sums the channels around its centre, applies a Hann
 * window, runs the FFT and stores each bin's magnitude in dB. levelBetween then only reads the
 * stored columns.
 */
#include "Spectrogram.h"

#include "analysis/Fft.h"

#include <cmath>

Spectrogram::Spectrogram (const juce::AudioBuffer<float>& audio, double rate, int numColumns)
    : sampleRate (rate)
{
    std::vector<float> window (fftSize);
    double windowSum = 0.0;
    for (int i = 0; i < fftSize; ++i)
    {
        // For fftSize 4096 these weights add up to about 2048, so a full-scale sine peaks near
        // 1024 and scale (2 / 2048) brings it to 1, which is 0 dB.
        window[(size_t) i] = 0.5f - 0.5f * std::cos (2.0f * juce::MathConstants<float>::pi * (float) i / (float) fftSize);
        windowSum += window[(size_t) i];
    }
    // A full-scale sine has amplitude 1 per channel; summing channels and the window's gain are undone here.
    const auto scale = 2.0 / (windowSum * juce::jmax (1, audio.getNumChannels()));

    const auto length = audio.getNumSamples();
    std::vector<std::complex<double>> data ((size_t) fftSize);
    columns.resize ((size_t) juce::jmax (1, numColumns));
    for (size_t c = 0; c < columns.size(); ++c)
    {
        // Column centres sit mid-slot: 48000 samples in 4 columns put column 0's centre at 6000.
        // Samples of a frame that fall outside the buffer count as zero.
        const auto centre = (int) (((double) c + 0.5) * length / (double) columns.size());
        for (int i = 0; i < fftSize; ++i)
        {
            const auto s = centre - fftSize / 2 + i;
            float sum = 0.0f;
            if (s >= 0 && s < length)
                for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                    sum += audio.getSample (ch, s);
            data[(size_t) i] = { sum * window[(size_t) i], 0.0 };
        }
        analysis::fft (data);

        auto& column = columns[c];
        // Only bins 0 to fftSize / 2 are kept, because the spectrum of a real signal mirrors above
        // them. A zero magnitude reads -200 dB.
        column.resize (fftSize / 2 + 1);
        for (size_t k = 0; k < column.size(); ++k)
            column[k] = juce::Decibels::gainToDecibels ((float) (std::abs (data[k]) * scale), -200.0f);
    }
}

float Spectrogram::levelBetween (int column, double lowFrequency, double highFrequency) const
{
    // An out-of-range column index is clamped to the first or last column.
    const auto& bins = columns[(size_t) juce::jlimit (0, getNumColumns() - 1, column)];
    const auto last = (double) bins.size() - 1.0;
    // Frequencies become fractional bins: 440 Hz at 48 kHz is 440 * 4096 / 48000 ≈ 37.5.
    const auto low = juce::jlimit (0.0, last, lowFrequency * fftSize / sampleRate);
    const auto high = juce::jlimit (0.0, last, highFrequency * fftSize / sampleRate);

    const auto below = (size_t) low;
    const auto above = std::min (below + 1, bins.size() - 1);
    // The level is interpolated between bins 37 and 38 at 37.5, then raised by any louder bin up
    // to the high edge.
    auto level = bins[below] + (float) (low - (double) below) * (bins[above] - bins[below]);
    for (auto k = above; (double) k <= high; ++k)
        level = std::max (level, bins[k]);
    return level;
}
