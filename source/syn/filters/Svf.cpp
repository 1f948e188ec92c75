/*
 * Turns a cutoff into the trapezoidal filter's coefficients through the tangent of its prewarped
 * angle, one filter alone or four tangents at a time. It also evaluates the prototype's magnitude
 * on the bilinear frequency axis.
 */
#include "Svf.h"

#include "syn/maths/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
double Svf::angleOf (float cutoffHz) const noexcept
{
    // At 48 kHz a 30 kHz request is held at 23520 Hz; anything below 20 Hz is raised to 20 Hz.
    auto f = std::min (cutoffHz, (float) (0.49 * sampleRate));

    if (f < 20.0f)
        f = 20.0f;

    return f * 3.141592653589793 / sampleRate;
}

void Svf::setCoefficients (float cutoffHz, float damping) noexcept
{
    setFromTangent ((float) std::tan (angleOf (cutoffHz)), damping);
}

void Svf::setCoefficients (Svf* filters, const float* cutoffHz, int count, float damping) noexcept
{
    constexpr int group = 4;
    for (int start = 0; start < count; start += group)
    {
        const auto length = std::min (group, count - start);
        // Zeroed, so the lanes past count in a short last group take a defined angle; their
        // tangents are ignored.
        double angles[group] {};
        float tangents[group];
        for (int j = 0; j < length; ++j)
            angles[j] = filters[start + j].angleOf (cutoffHz[start + j]);
        VectorMath::tan (angles, tangents, group);
        for (int j = 0; j < length; ++j)
            filters[start + j].setFromTangent (tangents[j], damping);
    }
}

float Svf::magnitudeAt (double hz, FilterMode mode) const noexcept
{
    // On the unit circle the bilinear map sends the frequency to s = j tan (pi f / fs) / g.
    const auto w = std::tan (std::min (hz / sampleRate, 0.4999) * 3.141592653589793) / (double) g;
    // At s = jw the denominator is 1 - w^2 + j k w. The low-pass, band-pass and high-pass
    // numerators have magnitudes 1, w and w squared.
    const auto re = 1.0 - w * w;
    const auto im = (double) k * w;
    const auto denominator = std::sqrt (re * re + im * im);

    switch (mode)
    {
        case FilterMode::bandPass: return (float) (w / denominator);
        case FilterMode::highPass: return (float) (w * w / denominator);
        case FilterMode::lowPass: break;
    }
    return (float) (1.0 / denominator);
}
} // namespace lum::syn
