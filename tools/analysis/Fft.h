#pragma once

#include <complex>
#include <vector>

// Looking at a sound, shared by the tests and the renderer's pictures.
namespace analysis
{
// In-place radix-2 transform; the size is a power of two.
inline void fft (std::vector<std::complex<double>>& data)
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
        const auto step = std::polar (1.0, -2.0 * 3.141592653589793 / (double) length);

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
} // namespace analysis
