#include "ChannelControllers.h"

#include <juce_core/juce_core.h>

ChannelControllers::Channel& ChannelControllers::at (int channel) noexcept
{
    return channels[(size_t) juce::jlimit (1, 16, channel) - 1];
}

const ChannelControllers::Channel& ChannelControllers::at (int channel) const noexcept
{
    return channels[(size_t) juce::jlimit (1, 16, channel) - 1];
}

void ChannelControllers::controllerMoved (int channel, int controller, int value) noexcept
{
    if (controller == 1)
        at (channel) = { juce::jlimit (0, 127, value), 0, at (channel).pressure };
    else if (controller == 33)
        at (channel).wheelFine = juce::jlimit (0, 127, value);
}

void ChannelControllers::pressureChanged (int channel, int value) noexcept
{
    at (channel).pressure = juce::jlimit (0, 127, value);
}

float ChannelControllers::modWheel (int channel) const noexcept
{
    // Coarse 127 alone is the top: a keyboard without the fine part must reach full depth.
    const auto& c = at (channel);
    return juce::jmin (1.0f, ((float) c.wheelCoarse + (float) c.wheelFine / 128.0f) / 127.0f);
}

float ChannelControllers::pressure (int channel) const noexcept
{
    return (float) at (channel).pressure / 127.0f;
}
