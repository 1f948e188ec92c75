#include "HeldKeys.h"

#include <algorithm>

template <typename Match>
void HeldKeys::removeIf (Match match) noexcept
{
    count = (int) (std::remove_if (keys.begin(), keys.begin() + count, match) - keys.begin());
}

void HeldKeys::press (Key key) noexcept
{
    release (key.channel, key.note);
    if (count == (int) keys.size())
        return; // 16 channels of 128 keys fill it exactly: never reached, but never overrun
    keys[(std::size_t) count++] = key;
}

void HeldKeys::release (int channel, int note) noexcept
{
    removeIf ([=] (const Key& k) { return k.channel == channel && k.note == note; });
}

void HeldKeys::releaseChannel (int channel) noexcept
{
    removeIf ([=] (const Key& k) { return channel <= 0 || k.channel == channel; });
}

bool HeldKeys::holdsAnyOn (int channel) const noexcept
{
    return std::any_of (keys.begin(), keys.begin() + count, [=] (const Key& k) { return k.channel == channel; });
}
