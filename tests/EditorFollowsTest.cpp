#include "EditorHarness.h"
#include "compare/CompareBar.h"
#include "editor/PresetBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
// Lets the message thread run until the condition holds, for at most five seconds.
bool eventually (const std::function<bool()>& condition)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (! condition() && juce::Time::getMillisecondCounter() < deadline)
        pumpMessages (10);
    return condition();
}
} // namespace

// The header follows the instance whichever thread changed it: a state restored on the host's own
// thread turns the A|B switch to B, and automation from another thread marks the sound as changed.
TEST (EditorFollows, ChangesMadeOnHostThreadsReachTheHeader)
{
    NimboProcessor showingB;
    showingB.slots.swap();
    juce::MemoryBlock saved;
    showingB.getStateInformation (saved);

    NimboProcessor processor;
    auto editor = openAsHost (processor);
    auto& ab = *findChild<lum::ui::TwoStateSwitch> (*findChild<CompareBar> (*editor));
    auto& box = *findChild<PresetBox> (*editor);
    ASSERT_FALSE (ab.isOn());
    ASSERT_EQ (box.getText(), "Nimbo Lead");

    std::thread ([&] { processor.setStateInformation (saved.getData(), (int) saved.getSize()); }).join();
    EXPECT_TRUE (eventually ([&] { return ab.isOn(); }));

    std::thread ([&] { processor.apvts.getParameter ("cutoff")->setValueNotifyingHost (0.1f); }).join();
    EXPECT_TRUE (eventually ([&] { return box.getText() == "Nimbo Lead *"; }));
}
