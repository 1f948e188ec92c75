#include "ScopeTrigger.h"

#include <limits>

namespace lum::ui
{
int scopeTrigger (const float* history, int historySize, int windowSize, const float* shown) noexcept
{
    // Bounds on the message thread's work per frame: crossings compared, newest first, and every
    // fourth sample of a window, which still tells a wave's shapes apart.
    constexpr int maxCandidates = 64;
    constexpr int stride = 4;

    const auto latest = historySize - windowSize;
    auto best = latest;
    auto bestDifference = std::numeric_limits<float>::infinity();
    auto candidates = 0;

    for (int i = latest; i > 0 && candidates < maxCandidates; --i)
    {
        if (! (history[i - 1] <= 0.0f && history[i] > 0.0f))
            continue;
        if (shown == nullptr)
            return i;

        ++candidates;
        auto difference = 0.0f;
        for (int j = 0; j < windowSize; j += stride)
        {
            const auto d = history[i + j] - shown[j];
            difference += d * d;
        }
        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = i;
        }
    }
    return best;
}
} // namespace lum::ui
