#pragma once

#include <array>

// What each MIDI channel's mod wheel and pressure last said, so that a note starting later begins where
// they stand (the framework remembers only the pitch wheel). Channels 1 to 16; others count as 16.
class ChannelControllers
{
public:
    // Mod wheel: CC 1, with CC 33 as its fine part; a new coarse value clears the fine one.
    void controllerMoved (int channel, int controller, int value) noexcept;
    void pressureChanged (int channel, int value) noexcept;

    float modWheel (int channel) const noexcept; // 0..1
    float pressure (int channel) const noexcept; // 0..1

private:
    struct Channel
    {
        int wheelCoarse = 0, wheelFine = 0, pressure = 0;
    };

    Channel& at (int channel) noexcept;
    const Channel& at (int channel) const noexcept;

    std::array<Channel, 16> channels {};
};
