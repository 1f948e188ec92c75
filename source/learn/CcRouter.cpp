/*
 * Routes incoming controllers to parameter indices on the audio thread and passes their values to
 * the message thread through per-parameter atomics. route builds a fresh table and passes it
 * through HandOver, and startBlock picks up the current one. take first checks whether a learn is
 * pending, then looks the controller up in the table. post stores the normalised value and raises
 * the parameter's flag, which takeMove consumes. A learned controller travels the other way
 * through the packed heard value, which takeHeard reads.
 */
#include "CcRouter.h"

CcRouter::CcRouter (int numParameters)
    : numParams (numParameters),
      values (std::make_unique<std::atomic<float>[]> ((size_t) numParameters)),
      moved (std::make_unique<std::atomic<bool>[]> ((size_t) numParameters))
{
    for (int i = 0; i < numParams; ++i)
        moved[(size_t) i].store (false);
}

void CcRouter::route (const std::vector<std::pair<CcMapping, int>>& mappings)
{
    auto next = std::make_unique<Table>();
    for (const auto& [mapping, index] : mappings)
        if (index >= 0 && index < numParams)
            next->entries[(size_t) (mapping.channel * 128 + mapping.controller)] = index;
    tables.handOver (std::move (next));
}

int CcRouter::lookUp (int channel, int controller) const noexcept
{
    const auto specific = table->entries[(size_t) (channel * 128 + controller)];
    // A mapping for the exact channel wins; only when there is none does row 0 (any channel, where
    // the slot is just the controller number) answer.
    return specific != none ? specific : table->entries[(size_t) controller];
}

bool CcRouter::take (int channel, int controller, int value) noexcept
{
    if (channel < 1 || channel > 16 || controller < 0 || controller > 127)
        return false;

    // The relaxed load is a cheap check. The exchange then claims the target atomically, so only
    // the controller that wins the exchange completes the learn.
    if (CcMapping::isLearnable (controller) && learning.load (std::memory_order_relaxed) != none)
    {
        const auto target = learning.exchange (none);
        if (target != none)
        {
            // Parameter and controller are packed into one int so the message thread reads both
            // together: parameter 3 with CC 74 becomes 458, which takeHeard splits as 458 / 128 =
            // 3 and 458 % 128 = 74.
            heard.store (target * 128 + controller);
            return true;
        }
    }

    value = juce::jlimit (0, 127, value);
    auto& coarseOf = coarse[(size_t) channel - 1];
    if (const auto index = lookUp (channel, controller); index != none)
    {
        // A coarse controller below 32 remembers its value for a fine partner, but the parameter
        // still moves at once on the coarse value alone, over 127.
        if (controller < 32)
            coarseOf[(size_t) controller] = value;
        post (index, (float) value / 127.0f);
        return true;
    }

    // The fine part of a routed coarse controller.
    if (controller >= 32 && controller < 64)
    {
        const auto partner = controller - 32;
        if (const auto index = lookUp (channel, partner); index != none)
        {
            // The two parts make a 14-bit value over 16383: coarse 64 with fine 0 gives 8192 /
            // 16383, about 0.5, and coarse 127 with fine 127 gives exactly 1.
            post (index, (float) (coarseOf[(size_t) partner] * 128 + value) / 16383.0f);
            return true;
        }
    }
    return false;
}

void CcRouter::post (int parameterIndex, float value) noexcept
{
    values[(size_t) parameterIndex].store (value, std::memory_order_relaxed);
    // The value is stored before the release store of the flag, so a takeMove that sees the flag
    // through its acquire exchange also sees this value.
    moved[(size_t) parameterIndex].store (true, std::memory_order_release);
}

CcRouter::Heard CcRouter::takeHeard() noexcept
{
    const auto packed = heard.exchange (none);
    if (packed == none)
        return {};
    return { packed / 128, packed % 128 };
}

bool CcRouter::takeMove (int parameterIndex, float& value) noexcept
{
    // The exchange clears the flag as it reads it, so each change is reported once; several posts
    // before one read collapse into the last value.
    if (parameterIndex < 0 || parameterIndex >= numParams || ! moved[(size_t) parameterIndex].exchange (false, std::memory_order_acquire))
        return false;
    value = values[(size_t) parameterIndex].load (std::memory_order_relaxed);
    return true;
}
