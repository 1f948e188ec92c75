#include "StateHarness.h"

#include <gtest/gtest.h>

// A and B: two versions of a sound in one instance, kept with the project.
namespace
{
float cutoff (NimboProcessor& processor) { return StateHarness::plainValue (processor, "cutoff"); }
void setCutoff (NimboProcessor& processor, float hz) { StateHarness::setPlainValue (processor, "cutoff", hz); }

juce::MemoryBlock fixture (const char* name)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (juce::File (NIMBO_TEST_FIXTURES).getChildFile (name).loadFileAsData (block)) << name;
    return block;
}
} // namespace

// B starts as a copy of A; editing changes the shown slot only; copy makes the other slot the same.
TEST (CompareSlots, EachSlotKeepsItsOwnSound)
{
    NimboProcessor processor;
    setCutoff (processor, 500.0f);
    processor.slots.swap();
    EXPECT_TRUE (processor.slots.showingB());
    EXPECT_NEAR (cutoff (processor), 500.0f, 0.5f);
    setCutoff (processor, 3000.0f);
    processor.slots.swap();
    EXPECT_FALSE (processor.slots.showingB());
    EXPECT_NEAR (cutoff (processor), 500.0f, 0.5f);
    processor.slots.swap();
    EXPECT_NEAR (cutoff (processor), 3000.0f, 0.5f);

    processor.slots.copyToOther();
    processor.slots.swap();
    EXPECT_NEAR (cutoff (processor), 3000.0f, 0.5f);
}

// Both slots and which one is shown survive a save and restore; a switch in the restored instance
// brings back the other slot's sound exactly.
TEST (CompareSlots, BothSlotsSurviveSaveAndRestore)
{
    NimboProcessor processor;
    setCutoff (processor, 500.0f);
    processor.slots.swap();
    setCutoff (processor, 3000.0f);
    const auto shown = StateHarness::plainValues (processor);
    processor.slots.swap();
    const auto hidden = StateHarness::plainValues (processor);
    processor.slots.swap();
    const auto block = StateHarness::saveState (processor);

    NimboProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (restored.slots.showingB());
    EXPECT_EQ (StateHarness::plainValues (restored), shown);
    EXPECT_EQ (StateHarness::saveState (restored), block);
    restored.slots.swap();
    EXPECT_EQ (StateHarness::plainValues (restored), hidden);
}

// An instance that never showed B saves the bytes it saved before there were two slots: the block
// frozen from the build before restores and saves again byte for byte, and blocks of older formats
// gain none of the new settings.
TEST (CompareSlots, NeverUsedBSavesTodaysBytes)
{
    for (const auto* name : { "mpe-state.bin", "default-state.bin", "tuning-state.bin", "high-quality-state.bin", "user-preset-state.bin" })
    {
        const auto block = fixture (name);
        NimboProcessor processor;
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FALSE (processor.slots.inUse()) << name;
        const auto saved = StateHarness::saveState (processor);
        if (juce::String (name) == "mpe-state.bin")
        {
            EXPECT_EQ (saved, StateHarness::asThisBuildSavesIt (block));
        }
        const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
        for (const auto* property : { "compareShown", "compareOther", "midiMappings" })
            EXPECT_FALSE (tree.hasProperty (property)) << name << " " << property;
    }
}

// A damaged other slot keeps the shown sound where it cannot be read; nothing leaves its range.
TEST (CompareSlots, ADamagedOtherSlotIsReadAsFarAsItGoes)
{
    for (const auto* text : { "cutoff=nan reso=2 drive=-1 =0.5 volume=", "cutoff=0.25x cutoff", "\xff\xfe=1", "cutoff=1e400" })
    {
        NimboProcessor processor;
        const auto shown = StateHarness::plainValues (processor);
        auto tree = processor.apvts.copyState();
        tree.setProperty ("compareShown", "B", nullptr);
        tree.setProperty ("compareOther", juce::String::fromUTF8 (text), nullptr);
        juce::MemoryBlock block;
        StateFormat::write (tree, Params::table(), block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        processor.slots.swap();
        EXPECT_EQ (StateHarness::plainValues (processor), shown) << text;
    }
}
