#include "RpnBursts.h"

#include <array>
#include <cstring>

namespace RpnBursts
{
namespace
{
    constexpr int messageBytes = 3;
    // A number, a value and a closing null on a channel in one instant, twice over: no controller sends
    // more, and a flood beyond it is left as it came.
    constexpr int slotsPerChannel = 12;

    enum class Part { number, value, other };

    Part partOf (const juce::uint8* message, int numBytes) noexcept
    {
        if (numBytes != messageBytes || (message[0] & 0xf0) != 0xb0)
            return Part::other;
        switch (message[1])
        {
            case 98: case 99: case 100: case 101: return Part::number;
            case 6: case 38: return Part::value;
            default: return Part::other;
        }
    }

    // One channel's parameter messages in one instant, where they lie in the buffer.
    struct Slots
    {
        std::array<juce::uint8*, slotsPerChannel> at {};
        int count = 0;
        bool overflowed = false;

        void putNumbersFirst() noexcept
        {
            if (overflowed || count < 2)
                return;
            std::array<std::array<juce::uint8, messageBytes>, slotsPerChannel> held {};
            for (int i = 0; i < count; ++i)
                std::memcpy (held[(size_t) i].data(), at[(size_t) i], messageBytes);

            int next = 0;
            for (const auto part : { Part::number, Part::value })
                for (int i = 0; i < count; ++i)
                    if (partOf (held[(size_t) i].data(), messageBytes) == part)
                        std::memcpy (at[(size_t) next++], held[(size_t) i].data(), messageBytes);
        }
    };
} // namespace

void putNumbersFirst (juce::MidiBuffer& midi) noexcept
{
    std::array<Slots, 16> channels {};
    const auto endInstant = [&channels]
    {
        for (auto& channel : channels)
        {
            channel.putNumbersFirst();
            channel = {};
        }
    };

    int instant = -1;
    for (const auto event : midi)
    {
        if (event.samplePosition != instant)
        {
            endInstant();
            instant = event.samplePosition;
        }
        if (partOf (event.data, event.numBytes) == Part::other)
            continue;

        auto& slots = channels[(size_t) (event.data[0] & 0x0f)];
        if (slots.count == slotsPerChannel)
            slots.overflowed = true;
        else
            // The buffer is ours to change; its iterator only lends the bytes as constant.
            slots.at[(size_t) slots.count++] = const_cast<juce::uint8*> (event.data);
    }
    endInstant();
}
} // namespace RpnBursts
