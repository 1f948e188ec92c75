#include "Oversampler.h"

#include <cmath>

namespace lum::syn
{
namespace
{
struct Section
{
    double b0, b1, b2, a1, a2;
};

// Elliptic low-pass of order 12 at the high rate: 0.02 dB ripple, 80 dB stop band, edge at 0.2 of
// its Nyquist (scipy.signal.ellip (12, 0.02, 80, 0.2, output='sos')), the gain centred on the ripple.
constexpr Section sections[] = {
    { 0.0004084816195557938, 0.00044895172990794594, 0.0004084816195557938, -1.4999715759008032, 0.5751507392986468 },
    { 1, -0.75199742114028689, 0.99999999999999978, -1.5199590169605415, 0.67352644767549386 },
    { 1, -1.2835974047943677, 1, -1.5453427450017156, 0.79620500209912093 },
    { 1, -1.4568237993719557, 1, -1.5660119799052699, 0.8899814497832732 },
    { 1, -1.5227462596616514, 1, -1.5818220998569283, 0.94851727517719808 },
    { 1, -1.5463436926252403, 1, -1.5977962939551362, 0.98510118567476601 },
};

// Far below anything a float output can carry.
constexpr double inaudible = 1.0e-20;
} // namespace

double Oversampler::Lowpass::process (double x) noexcept
{
    for (int i = 0; i < numSections; ++i)
    {
        const auto& c = sections[i];
        const auto y = c.b0 * x + s1[i];
        s1[i] = c.b1 * x - c.a1 * y + s2[i];
        s2[i] = c.b2 * x - c.a2 * y;
        x = y;
    }
    return x;
}

bool Oversampler::Lowpass::settle() noexcept
{
    for (int i = 0; i < numSections; ++i)
        if (std::abs (s1[i]) > inaudible || std::abs (s2[i]) > inaudible)
            return false;

    *this = {};
    return true;
}

void Oversampler::reset() noexcept
{
    upFilter = {};
    downFilter = {};
}

bool Oversampler::settle() noexcept
{
    const auto upSettled = upFilter.settle();
    return downFilter.settle() && upSettled;
}

// Each input sample is followed by factor - 1 zeros; the gain of factor keeps the level.
void Oversampler::up (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        *out++ = (float) upFilter.process ((double) in[i] * factor);
        for (int k = 1; k < factor; ++k)
            *out++ = (float) upFilter.process (0.0);
    }
}

void Oversampler::down (const float* in, float* out, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        out[i] = (float) downFilter.process ((double) *in++);
        for (int k = 1; k < factor; ++k)
            downFilter.process ((double) *in++);
    }
}
} // namespace lum::syn
