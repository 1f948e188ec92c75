#pragma once

#include <array>

namespace lum::syn
{
// The effects after the voices, as the chain knows them; a fresh sound runs them in this order.
enum class Effect
{
    eq,
    chorus,
    phaser,
    delay,
    reverb
};

constexpr int numEffects = 5;
using EffectOrder = std::array<Effect, numEffects>;

// Every order the chain can take, numbered so that a whole number can carry it in a parameter:
// 0 is the fresh sound's order, and each number names one order for good.
constexpr int numEffectOrders = 120;

EffectOrder effectOrderAt (int index) noexcept;
int effectOrderIndex (const EffectOrder& order) noexcept;
// The order with one effect taken out and put back at a new place.
EffectOrder movedEffect (const EffectOrder& order, Effect effect, int newPlace) noexcept;
} // namespace lum::syn
