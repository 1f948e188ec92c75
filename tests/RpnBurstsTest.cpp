#include "playing/RpnBursts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// One instant's controllers back in the order a controller sends them: a parameter's number before
// its value, each channel on its own, everything else where it was.
namespace
{
// "sample position: channel kind number value", e.g. "0: 1 cc 101 0".
using Events = std::vector<std::string>;

juce::MidiMessage parse (const std::string& line, int& position)
{
    int channel = 0, number = 0, value = 0;
    char kind[8] {};
    std::sscanf (line.c_str(), "%d: %d %7s %d %d", &position, &channel, kind, &number, &value);
    if (std::string (kind) == "on")
        return juce::MidiMessage::noteOn (channel, number, (juce::uint8) value);
    if (std::string (kind) == "bend")
        return juce::MidiMessage::pitchWheel (channel, number);
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

std::string describe (const juce::MidiMessageMetadata& event)
{
    const auto message = event.getMessage();
    const auto head = std::to_string (event.samplePosition) + ": " + std::to_string (message.getChannel());
    if (message.isNoteOn())
        return head + " on " + std::to_string (message.getNoteNumber()) + " " + std::to_string (message.getVelocity());
    if (message.isPitchWheel())
        return head + " bend " + std::to_string (message.getPitchWheelValue()) + " 0";
    return head + " cc " + std::to_string (message.getControllerNumber()) + " " + std::to_string (message.getControllerValue());
}
} // namespace

TEST (RpnBursts, NumbersComeBeforeValuesWithinAnInstant)
{
    const struct
    {
        const char* what;
        Events given, expected;
    } cases[] = {
        { "sorted by controller number, as the VST3 hands them over",
          { "0: 1 cc 6 15", "0: 1 cc 100 6", "0: 1 cc 101 0" },
          { "0: 1 cc 100 6", "0: 1 cc 101 0", "0: 1 cc 6 15" } },
        { "other events keep their places",
          { "7: 2 on 60 100", "7: 1 cc 6 15", "7: 1 bend 9000 0", "7: 1 cc 100 6", "7: 1 cc 101 0" },
          { "7: 2 on 60 100", "7: 1 cc 100 6", "7: 1 bend 9000 0", "7: 1 cc 101 0", "7: 1 cc 6 15" } },
        { "each channel on its own",
          { "0: 1 cc 6 15", "0: 2 cc 6 24", "0: 1 cc 100 6", "0: 2 cc 100 0", "0: 1 cc 101 0", "0: 2 cc 101 0" },
          { "0: 1 cc 100 6", "0: 2 cc 100 0", "0: 1 cc 101 0", "0: 2 cc 101 0", "0: 1 cc 6 15", "0: 2 cc 6 24" } },
        { "a value in an earlier instant stays before the numbers of a later one",
          { "0: 1 cc 6 15", "1: 1 cc 101 0", "1: 1 cc 100 6" },
          { "0: 1 cc 6 15", "1: 1 cc 101 0", "1: 1 cc 100 6" } },
        { "non-registered numbers too, and the fine value stays after the coarse one",
          { "3: 16 cc 6 1", "3: 16 cc 38 64", "3: 16 cc 98 2", "3: 16 cc 99 0" },
          { "3: 16 cc 98 2", "3: 16 cc 99 0", "3: 16 cc 6 1", "3: 16 cc 38 64" } },
        { "other controllers are no part of a parameter",
          { "0: 1 cc 74 9", "0: 1 cc 1 64", "0: 1 cc 7 100" },
          { "0: 1 cc 74 9", "0: 1 cc 1 64", "0: 1 cc 7 100" } },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer midi;
        for (const auto& line : c.given)
        {
            int position = 0;
            const auto message = parse (line, position);
            midi.addEvent (message, position);
        }
        RpnBursts::putNumbersFirst (midi);

        Events actual;
        for (const auto event : midi)
            actual.push_back (describe (event));
        EXPECT_EQ (actual, c.expected) << c.what;
    }
}
