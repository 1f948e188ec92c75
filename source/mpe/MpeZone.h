#pragma once

#include "MpeLayout.h"
#include "processor/ChangeSignal.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// The instance's MPE layout, set from three places: the editor's menu and a restored state on their
// threads, and the player's configuration messages (RPN 6 on channel 1 or 16, RPN 0 on a member
// channel) in order with the notes on the audio thread. The audio thread works from its own copy and
// publishes what the messages change; nothing here locks or allocates, and only a change with a window
// open asks the message thread to tell it.
class MpeZone
{
public:
    // Any thread.
    void set (MpeLayout layout);
    MpeLayout get() const noexcept;

    // Audio thread. Takes up a layout set elsewhere since the last call; true when it changed.
    bool follow() noexcept;
    // Reads a controller message as part of an RPN; true when it changed the layout.
    bool controller (int channel, int number, int value);
    const MpeLayout& current() const noexcept { return now; }

    // Heard on the message thread after the layout changed, from whichever thread changed it.
    ChangeSignal changes;

private:
    static std::uint32_t pack (const MpeLayout& layout) noexcept;
    static MpeLayout unpack (std::uint32_t packed) noexcept;
    bool apply (const MpeLayout& layout);

    std::atomic<std::uint32_t> shared { pack ({}) };
    MpeLayout now;
    juce::MidiRPNDetector rpns;
};
