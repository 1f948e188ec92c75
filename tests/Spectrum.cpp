/*
 * Spectra for audio tests. ofCycle scales a plain FFT of one cycle so each bin reads as a
 * harmonic's amplitude. windowedMagnitudes applies a Blackman-Harris window before the FFT and
 * keeps bins 0 to n / 2. loudestBetweenHarmonicsDb uses those magnitudes to set the loudest bin
 * well away from any harmonic against the loudest bin overall.
 */
#include "Spectrum.h"

#include "analysis/Fft.h"

#include <algorithm>
#include <cmath>

namespace Spectrum
{

std::vector<std::complex<double>> ofCycle (const float* samples, int size)
{
    std::vector<std::complex<double>> bins (samples, samples + size);
    analysis::fft (bins);

    for (auto& b : bins)
        b *= 2.0 / size;

    return bins;
}

std::vector<double> windowedMagnitudes (const std::vector<float>& signal)
{
    const auto n = signal.size();
    std::vector<std::complex<double>> bins (n);

    for (size_t i = 0; i < n; ++i)
    {
        // The seven-term Blackman-Harris window.
        constexpr double terms[] = { 0.27105140069342, -0.43329793923448, 0.21812299954311, -0.06592544638803,
                                     0.01081174209837, -0.00077658482522, 0.00001388721735 };
        // Dividing by n rather than n - 1 makes the window periodic over the FFT length.
        const auto x = 2.0 * M_PI * (double) i / (double) n;
        double window = 0.0;
        for (int k = 0; k < 7; ++k)
            window += terms[k] * std::cos (k * x);
        bins[i] = signal[i] * window;
    }

    analysis::fft (bins);

    std::vector<double> magnitudes (n / 2 + 1);

    for (size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = std::abs (bins[i]);

    return magnitudes;
}

double loudestBetweenHarmonicsDb (const std::vector<float>& signal, double hz, double sampleRate)
{
    constexpr double guardBins = 9.0; // the window's main lobe is 7 bins wide each side

    const auto magnitudes = windowedMagnitudes (signal);
    const auto binHz = sampleRate / (double) signal.size();
    double strongest = 0.0, between = 0.0;

    for (size_t bin = 0; bin < magnitudes.size(); ++bin)
    {
        const auto harmonic = (double) bin * binHz / hz;
        // For example, with hz 100 and binHz 10, bin 23 gives harmonic 2.3 and lies 3 bins from
        // harmonic 2, inside the guard.
        const auto binsAway = std::abs (harmonic - std::round (harmonic)) * hz / binHz;

        strongest = std::max (strongest, magnitudes[bin]);

        if (binsAway > guardBins)
            between = std::max (between, magnitudes[bin]);
    }

    // between never exceeds strongest, so the result is at most 0 dB.
    return 20.0 * std::log10 (between / strongest);
}
} // namespace Spectrum
