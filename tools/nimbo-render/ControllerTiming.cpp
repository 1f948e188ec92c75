#include "ControllerTiming.h"

#include <algorithm>

namespace ControllerTiming
{
namespace
{
    // The hosting's parameter for a message: each channel's 128 controllers, then its pressure and bend.
    int parameterOf (const juce::MidiMessage& message)
    {
        const auto number = message.isController() ? message.getControllerNumber() : message.isChannelPressure() ? 128 : 129;
        return (message.getChannel() - 1) * 130 + number;
    }
} // namespace

bool travelsAsParameter (const juce::MidiMessage& message)
{
    return message.isController() || message.isPitchWheel() || message.isChannelPressure();
}

void separateRepeats (std::vector<Event>& events)
{
    juce::int64 sample = -1;  // where the last controller goes
    std::vector<int> setThere; // the parameters it and the others there set
    auto moved = false;
    for (auto& [at, message] : events)
    {
        if (! travelsAsParameter (message))
            continue;
        const auto parameter = parameterOf (message);
        auto place = std::max (at, sample);
        if (place == sample && std::find (setThere.begin(), setThere.end(), parameter) != setThere.end())
            ++place;
        if (place != sample)
        {
            setThere.clear();
            sample = place;
        }
        setThere.push_back (parameter);
        moved = moved || place != at;
        at = place;
    }
    if (moved)
        std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
}

juce::int64 pieceEnd (const std::vector<Event>& events, size_t next, juce::int64 start, juce::int64 end)
{
    for (; next < events.size() && events[next].first < end; ++next)
        if (events[next].first > start && travelsAsParameter (events[next].second))
            return events[next].first;
    return end;
}
} // namespace ControllerTiming
