#include "ChannelControllers.h"

#include <juce_core/juce_core.h>

namespace
{
constexpr int timbreController = 74;
}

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
    auto& c = at (channel);
    if (controller == 1)
    {
        c.wheelCoarse = juce::jlimit (0, 127, value);
        c.wheelFine = 0;
    }
    else if (controller == 33)
        c.wheelFine = juce::jlimit (0, 127, value);
    else if (controller == timbreController)
        c.timbre = juce::jlimit (0, 127, value);
}

void ChannelControllers::pressureChanged (int channel, int value) noexcept
{
    at (channel).pressure = juce::jlimit (0, 127, value);
}

void ChannelControllers::pitchWheelMoved (int channel, int value) noexcept
{
    at (channel).bend = juce::jlimit (0, 16383, value);
}

void ChannelControllers::resetExpression (int channel) noexcept
{
    auto& c = at (channel);
    c.bend = 8192;
    c.pressure = 0;
    c.timbre = 0;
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

float ChannelControllers::timbre (int channel) const noexcept
{
    return (float) at (channel).timbre / 127.0f;
}

int ChannelControllers::sharedWheel (int channel, int frameworkWheel) const noexcept
{
    return layout.isMember (channel) ? at (layout.masterChannel()).bend : frameworkWheel;
}

float ChannelControllers::noteBend (int channel) const noexcept
{
    // The same scale as the shared wheel's: 8192 at rest, 0 a full bend down.
    return layout.isMember (channel) ? (float) ((at (channel).bend - 8192) * (1.0 / 8192.0)) : 0.0f;
}

float ChannelControllers::noteModWheel (int channel) const noexcept
{
    return layout.isMember (channel) ? juce::jmax (modWheel (channel), modWheel (layout.masterChannel())) : modWheel (channel);
}
