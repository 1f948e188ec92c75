#pragma once

#include <array>
#include <cstddef>

// The keys held down, oldest first, for the mono modes: the newest sounds, and releasing it returns to
// the newest still held. Fixed storage for every key of every channel, so the audio thread never
// allocates; a key is in the list at most once.
class HeldKeys
{
public:
    struct Key
    {
        int channel = 0, note = 0;
        float velocity = 0.0f;
    };

    // A key pressed again while held moves to the top.
    void press (Key key) noexcept;
    void release (int channel, int note) noexcept;
    // Channel 0 or below forgets every channel.
    void releaseChannel (int channel) noexcept;

    bool holdsAnyOn (int channel) const noexcept;

    // The newest key still held, or null.
    const Key* newest() const noexcept { return count > 0 ? &keys[(std::size_t) count - 1] : nullptr; }

private:
    template <typename Match>
    void removeIf (Match match) noexcept;

    std::array<Key, 16 * 128> keys {};
    int count = 0;
};
