#pragma once

#include <complex>
#include <vector>

// Spectra of rendered audio, for tests that judge sound by what a listener would hear in it.
namespace Spectrum
{
// One cycle of a periodic signal (length a power of two) as harmonic phasors: bin k holds the
// amplitude of harmonic k, and a sine partial a * sin (k * phase) reads as -i * a.
std::vector<std::complex<double>> ofCycle (const float* samples, int size);

// Magnitudes of bins 0 to size / 2 of a seven-term Blackman-Harris-windowed signal (length a power
// of two): leakage from a strong component falls below -150 dB eight bins away, so weak components
// between strong ones stay visible wherever they land.
std::vector<double> windowedMagnitudes (const std::vector<float>& signal);

// The loudest component that is not a harmonic of hz (nor DC), in dB below the loudest component
// of all: what a listener hears as inharmonic haze on a steady tone.
double loudestBetweenHarmonicsDb (const std::vector<float>& signal, double hz, double sampleRate);
} // namespace Spectrum
