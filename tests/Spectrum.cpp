#include "Spectrum.h"

#include "analysis/Fft.h"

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
        const auto x = 2.0 * M_PI * (double) i / (double) n;
        const auto window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        bins[i] = signal[i] * window;
    }

    analysis::fft (bins);

    std::vector<double> magnitudes (n / 2 + 1);

    for (size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = std::abs (bins[i]);

    return magnitudes;
}
} // namespace Spectrum
