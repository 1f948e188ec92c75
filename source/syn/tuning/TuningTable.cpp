#include "TuningTable.h"

#include <cmath>

namespace lum::syn
{
TuningTable::TuningTable() noexcept
{
    // The very expression the voices always used, so standard tuning sounds the same to the bit.
    for (int key = 0; key < numKeys; ++key)
        hz[(size_t) key] = 440.0 * std::pow (2.0, (key - 69) / 12.0);
}

TuningTable::TuningTable (const ScalaScale& scale, const KeyboardMapping& mapping) noexcept
{
    const auto scaleSize = (long long) scale.cents.size();
    const auto referenceDegree = mapping.degreeOf (mapping.referenceKey, scaleSize);
    if (! referenceDegree.has_value())
        return;
    const auto referenceCents = scale.centsOf (*referenceDegree);

    for (int key = mapping.firstKey; key <= mapping.lastKey; ++key)
    {
        const auto degree = mapping.degreeOf (key, scaleSize);
        if (! degree.has_value())
            continue;
        const auto frequency = mapping.referenceHz * std::exp2 ((scale.centsOf (*degree) - referenceCents) / 1200.0);
        // Written so that a frequency out of all bounds (infinite, not a number) stays unmapped too.
        if (frequency >= lowestHz && frequency <= highestHz)
            hz[(size_t) key] = frequency;
    }
}

const TuningTable& TuningTable::standard() noexcept
{
    static const TuningTable table;
    return table;
}
} // namespace lum::syn
