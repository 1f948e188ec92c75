#include "EffectOrder.h"

#include <algorithm>

namespace lum::syn
{
// The order's number is its rank among all orders (a Lehmer code): each place's digit counts the
// effects still to place that come before the chosen one.
EffectOrder effectOrderAt (int index) noexcept
{
    index = std::clamp (index, 0, numEffectOrders - 1);
    std::array<int, numEffects> left { 0, 1, 2, 3, 4 };
    EffectOrder order {};
    auto remaining = numEffects;
    auto placesAfter = numEffectOrders / numEffects; // 4!: the orders that share a first effect
    for (int place = 0; place < numEffects; ++place)
    {
        const auto digit = index / placesAfter;
        index %= placesAfter;
        order[(size_t) place] = static_cast<Effect> (left[(size_t) digit]);
        std::copy (left.begin() + digit + 1, left.begin() + remaining, left.begin() + digit);
        --remaining;
        placesAfter /= std::max (1, remaining);
    }
    return order;
}

int effectOrderIndex (const EffectOrder& order) noexcept
{
    auto index = 0;
    for (int place = 0; place < numEffects; ++place)
    {
        auto smallerLater = 0;
        for (int later = place + 1; later < numEffects; ++later)
            smallerLater += order[(size_t) later] < order[(size_t) place] ? 1 : 0;
        index = index * (numEffects - place) + smallerLater;
    }
    return index;
}

EffectOrder movedEffect (const EffectOrder& order, Effect effect, int newPlace) noexcept
{
    EffectOrder moved {};
    std::copy_if (order.begin(), order.end(), moved.begin(), [effect] (Effect e) { return e != effect; });
    newPlace = std::clamp (newPlace, 0, numEffects - 1);
    std::copy_backward (moved.begin() + newPlace, moved.end() - 1, moved.end());
    moved[(size_t) newPlace] = effect;
    return moved;
}
} // namespace lum::syn
