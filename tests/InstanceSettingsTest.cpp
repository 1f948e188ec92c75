#include "StateHarness.h"
#include "state/InstanceSettings.h"

#include <gtest/gtest.h>

using Quality = InstanceSettings::Quality;

// Blocks saved by earlier builds with one setting away from its default restore that setting, and
// save again to the same bytes, in today's format.
TEST (InstanceSettings, CommittedBlocksRestoreEachSetting)
{
    const struct
    {
        const char* fixture;
        Quality quality;
        const char* userPreset;
        int program; // blocks from before programs were kept leave the fresh instance's
    } cases[] = {
        { "default-state.bin", Quality::standard, "", 0 },
        { "high-quality-state.bin", Quality::high, "", 0 },
        { "user-preset-state.bin", Quality::standard, "Glass Pad", 0 },
        { "program-state.bin", Quality::standard, "", 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fixture);
        juce::MemoryBlock block;
        ASSERT_TRUE (juce::File (NIMBO_TEST_FIXTURES).getChildFile (c.fixture).loadFileAsData (block));

        NimboProcessor processor;
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (processor.getQuality(), c.quality);
        EXPECT_EQ (processor.loadedPreset.isUser(), juce::String (c.userPreset).isNotEmpty());
        EXPECT_EQ (processor.loadedPreset.isUser() ? processor.loadedPreset.userName() : juce::String(), c.userPreset);
        EXPECT_EQ (processor.getCurrentProgram(), c.program);
        EXPECT_EQ (StateHarness::saveState (processor), StateHarness::asThisBuildSavesIt (block));
    }
}

// At their defaults the settings add nothing to the tree; what a newer build adds, or a value this
// build cannot read, leaves the defaults.
TEST (InstanceSettings, DefaultsWriteNothingAndUnreadableValuesTakeTheirDefault)
{
    juce::ValueTree state ("PARAMETERS");
    InstanceSettings().writeTo (state);
    EXPECT_EQ (state.getNumProperties(), 0);

    InstanceSettings { Quality::high, "Glass Pad", 5, "a scale's text", "a mapping's text", { MpeLayout::Mode::lower, 3, 12.0f },
                       "74:0:cutoff", true, "cutoff=0.5" }
        .writeTo (state);
    InstanceSettings().writeTo (state);
    EXPECT_EQ (state.getNumProperties(), 0) << "settings back at their defaults are removed";

    for (const auto& [property, value] : { std::pair<const char*, juce::var> { "quality", "ultra" }, { "quality", 2 },
                                           { "userPreset", juce::var() }, { "tuning", "a newer build's setting" },
                                           { "program", -1 }, { "program", "2" } })
    {
        juce::ValueTree saved ("PARAMETERS");
        saved.setProperty (property, value, nullptr);
        const auto read = InstanceSettings::readFrom (saved);
        EXPECT_EQ (read.quality, Quality::standard) << property;
        EXPECT_TRUE (read.userPreset.isEmpty()) << property;
        EXPECT_FALSE (read.program.has_value()) << property;
    }
}

// A damaged block whose texts are broken UTF-8 (a fuzzer's find: the A/B slot's text crashed the
// restore) restores with those settings at their defaults and the rest as saved.
TEST (InstanceSettings, TextsThatAreNotUtf8AreNoSetting)
{
    const auto brokenText = [] (juce::MemoryOutputStream& out, const char* name)
    {
        const char bytes[] = "cutoff=0.5 \x91\x99\x99\xc2\xcf\xd1\xcd\xd0 reso=0.5\xa0morph1=0.75 \xf0";
        out.writeString (name);
        out.writeCompressedInt ((int) sizeof (bytes) + 1); // the type marker, the bytes, their terminator
        out.writeByte (5);                                  // a string
        out.write (bytes, sizeof (bytes));
    };

    juce::MemoryOutputStream block;
    block.writeString ("PARAMETERS");
    block.writeCompressedInt (6);
    for (const auto* name : { "midiMappings", "compareOther", "userPreset", "quality" })
        brokenText (block, name);
    for (const auto& [name, value] : { std::pair { "compareShown", "B" }, { "mpeZone", "upper" } })
    {
        block.writeString (name);
        juce::var (value).writeToStream (block);
    }
    block.writeCompressedInt (0); // no children

    NimboProcessor processor;
    processor.setStateInformation (block.getData(), (int) block.getDataSize());
    EXPECT_EQ (processor.getMpeLayout().mode, MpeLayout::Mode::upper) << "the block's good settings were read";
    EXPECT_TRUE (processor.midiLearn.mappings().empty());
    EXPECT_FALSE (processor.slots.showingB()) << "no other slot to show";
    EXPECT_FALSE (processor.loadedPreset.isUser());
    EXPECT_EQ (processor.getQuality(), Quality::standard);
}

// A program this build does not have (a damaged block, or a newer build's) reopens on the first.
TEST (InstanceSettings, AProgramOutsideTheListReopensOnTheFirst)
{
    for (const auto program : { 8, 99 })
    {
        NimboProcessor source;
        source.setCurrentProgram (3);
        const auto block = StateHarness::withSettings (StateHarness::saveState (source),
                                                       [program] (InstanceSettings& settings) { settings.program = program; });
        NimboProcessor reopened;
        reopened.setCurrentProgram (5);
        reopened.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (reopened.getCurrentProgram(), 0) << program;
    }
}
