#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Short-time spectra of a rendered sound (channels summed), evenly spaced across its length.
class Spectrogram
{
public:
    static constexpr int fftOrder = 12; // 4096 points: 12 Hz bins at 48 kHz, fine enough for bass notes
    static constexpr int fftSize = 1 << fftOrder;

    Spectrogram (const juce::AudioBuffer<float>& audio, double sampleRate, int numColumns);

    int getNumColumns() const { return (int) columns.size(); }

    // Loudest level in dBFS (a full-scale sine reads 0) between two frequencies in one column; a
    // band narrower than a bin reads the level interpolated at its lower edge.
    float levelBetween (int column, double lowFrequency, double highFrequency) const;

private:
    double sampleRate;
    std::vector<std::vector<float>> columns; // dB per bin, bins 0 to fftSize / 2
};
