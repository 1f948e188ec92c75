#include "Spectrum.h"

#include <cmath>

namespace Spectrum
{
namespace
{
void fft (std::vector<std::complex<double>>& data)
{
    const auto n = data.size();

    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        if (i < j)
            std::swap (data[i], data[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, -2.0 * M_PI / (double) length);

        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w (1.0);

            for (size_t i = 0; i < length / 2; ++i, w *= step)
            {
                const auto even = data[start + i];
                const auto odd = data[start + i + length / 2] * w;
                data[start + i] = even + odd;
                data[start + i + length / 2] = even - odd;
            }
        }
    }
}
} // namespace

std::vector<std::complex<double>> ofCycle (const float* samples, int size)
{
    std::vector<std::complex<double>> bins (samples, samples + size);
    fft (bins);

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

    fft (bins);

    std::vector<double> magnitudes (n / 2 + 1);

    for (size_t i = 0; i < magnitudes.size(); ++i)
        magnitudes[i] = std::abs (bins[i]);

    return magnitudes;
}
} // namespace Spectrum
