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
} // namespace lum::syn
