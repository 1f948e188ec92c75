#pragma once

#include "mpe/MpeLayout.h"

#include <array>

// What each MIDI channel's pitch wheel, mod wheel, pressure and timbre (CC 74) last said, so that a
// note starting later begins where they stand. Channels 1 to 16; others count as 16. Under MPE a
// member channel's note also hears its master channel: the master's pitch wheel and mod wheel reach
// every note of the zone.
class ChannelControllers
{
public:
    // Mod wheel: CC 1, with CC 33 as its fine part; a new coarse value clears the fine one. Timbre: CC 74.
    void controllerMoved (int channel, int controller, int value) noexcept;
    void pressureChanged (int channel, int value) noexcept;
    void pitchWheelMoved (int channel, int value) noexcept;
    // The channel's bend, pressure and timbre back at rest: its next note must not start from the last one's.
    void resetExpression (int channel) noexcept;

    float modWheel (int channel) const noexcept; // 0..1
    float pressure (int channel) const noexcept; // 0..1
    float timbre (int channel) const noexcept;   // 0..1

    // What a note on the channel hears: the wheel's 14-bit position shared with other notes (the
    // framework's own for a channel outside the zone), its own bend (-1..1 of the member range, 0
    // outside the zone) and the mod wheel.
    int sharedWheel (int channel, int frameworkWheel) const noexcept;
    float noteBend (int channel) const noexcept;
    float noteModWheel (int channel) const noexcept;

    // The zone as the notes see it; set by the synthesiser on the audio thread.
    MpeLayout layout;

private:
    struct Channel
    {
        int wheelCoarse = 0, wheelFine = 0, pressure = 0, timbre = 0, bend = 8192;
    };

    Channel& at (int channel) noexcept;
    const Channel& at (int channel) const noexcept;

    std::array<Channel, 16> channels {};
};
