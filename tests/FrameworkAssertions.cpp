#include "FrameworkAssertions.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
// Framework assertions one test provokes on purpose, each with the reason; anywhere else they fail.
const struct
{
    const char* test;
    const char* where;
} tolerated[] = {
    // Wild playing sends truncated MIDI, as a damaged host may: the framework asserts on reading it.
    { "Soak.MinutesOfWildPlayingStayFiniteBoundedAndEndSilent", "juce_MidiMessage.cpp:137" },
    // The framework's synthesiser clears every channel's sustain pedal at one channel's all-notes-off,
    // and its own check of the pedal at the next note-off then disagrees.
    { "Soak.MinutesOfWildPlayingStayFiniteBoundedAndEndSilent", "juce_Synthesiser.cpp:368" },
};

bool isTolerated (const juce::String& message)
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr)
        return false;
    const auto name = juce::String (test->test_suite_name()) + "." + test->name();
    for (const auto& t : tolerated)
        if (name == t.test && message.endsWith (t.where))
            return true;
    return false;
}
} // namespace

void FrameworkAssertions::logMessage (const juce::String& message)
{
    if (! message.startsWith ("JUCE Assertion failure"))
        std::cerr << message << std::endl;
    else if (! isTolerated (message))
        ADD_FAILURE() << message;
}
