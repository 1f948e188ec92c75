#include "StateHarness.h"
#include "presets/PresetFile.h"
#include "state/InstanceSettings.h"

#include <gtest/gtest.h>

namespace
{
const MpeLayout upperAt24 { MpeLayout::Mode::upper, 7, 24.0f };
}

// The zone, its members and the member range ride with the instance as properties of their own; at
// their defaults they write nothing, and values this build cannot read take their defaults.
TEST (MpeState, SavedWithTheInstanceAndWrittenOnlyAwayFromTheDefaults)
{
    NimboProcessor source;
    const auto plain = StateHarness::saveState (source);
    source.setMpeLayout (upperAt24);
    const auto saved = StateHarness::saveState (source);

    NimboProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (restored.getMpeLayout() == upperAt24);

    // A block without them, from this build or an earlier one, turns MPE off again.
    restored.setStateInformation (plain.getData(), (int) plain.getSize());
    EXPECT_TRUE (restored.getMpeLayout() == MpeLayout());
    EXPECT_EQ (StateHarness::saveState (restored), plain);

    for (const auto& [property, value] : { std::pair<const char*, juce::var> { "mpeZone", "middle" }, { "mpeMembers", 16 },
                                           { "mpeMembers", 0 }, { "mpeBendRange", 97.0 }, { "mpeBendRange", -1.0 },
                                           { "mpeBendRange", "wide" } })
    {
        juce::ValueTree tree ("PARAMETERS");
        tree.setProperty (property, value, nullptr);
        EXPECT_TRUE (InstanceSettings::readFrom (tree).mpe == MpeLayout()) << property;
    }
}

// The block this build first saved with MPE on restores it, and saves again to the same bytes; blocks
// saved before MPE existed restore with it off, whatever the instance had.
TEST (MpeState, CommittedBlocksRestoreTheirMpeOrNone)
{
    const auto fixture = [] (const char* name)
    {
        juce::MemoryBlock block;
        EXPECT_TRUE (juce::File (NIMBO_TEST_FIXTURES).getChildFile (name).loadFileAsData (block)) << name;
        return block;
    };

    NimboProcessor processor;
    const auto committed = fixture ("mpe-state.bin");
    processor.setStateInformation (committed.getData(), (int) committed.getSize());
    EXPECT_TRUE (processor.getMpeLayout() == upperAt24);
    EXPECT_EQ (StateHarness::saveState (processor), StateHarness::asThisBuildSavesIt (committed));

    for (const auto* name : { "default-state.bin", "second-format-state.bin", "third-format-state.bin",
                              "high-quality-state.bin", "user-preset-state.bin", "tuning-state.bin" })
    {
        const auto block = fixture (name);
        processor.setMpeLayout (upperAt24);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FALSE (processor.getMpeLayout().isOn()) << name;
    }
}

// A sound is about the patch: a user preset written with MPE on holds none of it, and loading one
// leaves the instance's MPE as it is.
TEST (MpeState, PresetsNeverCarryIt)
{
    NimboProcessor processor;
    processor.setMpeLayout (upperAt24);
    const auto sound = processor.currentSound ("Expressive");
    const juce::TemporaryFile file (".nimbopreset");
    EXPECT_EQ (PresetFile::write (sound, file.getFile()), "");
    EXPECT_FALSE (file.getFile().loadFileAsString().containsIgnoreCase ("mpe"));

    NimboProcessor other;
    const auto read = PresetFile::read (file.getFile(), Params::table());
    ASSERT_TRUE (read.preset.has_value());
    other.loadUserPreset ("Expressive", *read.preset);
    EXPECT_FALSE (other.getMpeLayout().isOn());
    processor.loadUserPreset ("Expressive", *read.preset);
    EXPECT_TRUE (processor.getMpeLayout() == upperAt24);
}
