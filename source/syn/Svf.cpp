#include "Svf.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
void Svf::setCoefficients (float cutoffHz, float damping) noexcept
{
    auto f = std::min (cutoffHz, (float) (0.49 * sampleRate));

    if (f < 20.0f)
        f = 20.0f;

    g = (float) std::tan (f * 3.141592653589793 / sampleRate);
    k = damping;
    a1 = 1.0f / ((k + g) * g + 1.0f);
    a2 = a1 * g;
    a3 = a2 * g;
}

float Svf::magnitudeAt (double hz, int mode) const noexcept
{
    // On the unit circle the bilinear map sends the frequency to s = j tan (pi f / fs) / g.
    const auto w = std::tan (std::min (hz / sampleRate, 0.4999) * 3.141592653589793) / (double) g;
    const auto re = 1.0 - w * w;
    const auto im = (double) k * w;
    const auto denominator = std::sqrt (re * re + im * im);

    switch (mode)
    {
        case 1: return (float) (w / denominator);
        case 2: return (float) (w * w / denominator);
        default: return (float) (1.0 / denominator);
    }
}
} // namespace lum::syn
