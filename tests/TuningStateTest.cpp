#include "StateHarness.h"
#include "TuningHarness.h"
#include "presets/PresetFile.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock fixture (const char* name)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (juce::File (NIMBO_TEST_FIXTURES).getChildFile (name).loadFileAsData (block));
    return block;
}

void restore (NimboProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}
} // namespace

// A block saved with a tuning restores its scale and mapping and saves again to the same bytes; every
// block saved without one, by this build or earlier ones, restores as standard tuning whatever was
// loaded before.
TEST (TuningState, CommittedBlocksRestoreTheirTuningOrStandardTuning)
{
    NimboProcessor tuned;
    restore (tuned, fixture ("tuning-state.bin"));
    EXPECT_EQ (tuned.tuning.scaleText(), TuningHarness::shipped ("bohlen-pierce.scl"));
    EXPECT_EQ (tuned.tuning.mappingText(), TuningHarness::shipped ("bohlen-pierce.kbm"));
    EXPECT_EQ (StateHarness::saveState (tuned), StateHarness::asThisBuildSavesIt (fixture ("tuning-state.bin")));

    for (const auto* name : { "default-state.bin", "second-format-state.bin", "high-quality-state.bin", "user-preset-state.bin" })
    {
        NimboProcessor processor;
        EXPECT_EQ (processor.tuning.loadScale (TuningHarness::shipped ("19-edo.scl")), "");
        restore (processor, fixture (name));
        EXPECT_TRUE (processor.tuning.isStandard()) << name;
        EXPECT_FALSE (StateHarness::saveState (processor).toString().contains ("tuning")) << name;
    }
}

// A text that no longer reads as a scale or a mapping is dropped; the rest of the block restores.
TEST (TuningState, UnreadableTuningTextsRestoreAsNotLoaded)
{
    NimboProcessor source;
    source.setQuality (NimboProcessor::Quality::high);
    const auto block = StateHarness::withSettings (StateHarness::saveState (source), [] (InstanceSettings& settings)
    {
        settings.tuningScale = "A scale\n3\n100.0\n";
        settings.tuningMapping = TuningHarness::shipped ("white-keys.kbm");
    });

    NimboProcessor processor;
    restore (processor, block);
    EXPECT_EQ (processor.tuning.scaleText(), "");
    EXPECT_EQ (processor.tuning.mappingText(), TuningHarness::shipped ("white-keys.kbm"));
    EXPECT_EQ (processor.getQuality(), NimboProcessor::Quality::high);
}

// A project's text gets a tuning file's limit, 1 MB: a scale padded with a remark to exactly that size
// restores, one byte more is dropped.
TEST (TuningState, RestoredTextsHaveTheFileLimit)
{
    const auto scaleOfBytes = [] (int bytes)
    {
        const auto scale = TuningHarness::equalSteps (12);
        return "!" + juce::String::repeatedString ("x", bytes - scale.length() - 2) + "\n" + scale;
    };
    const struct
    {
        int bytes;
        bool restores;
    } cases[] = { { 1 << 20, true }, { (1 << 20) + 1, false } };

    for (const auto& c : cases)
    {
        const auto text = scaleOfBytes (c.bytes);
        ASSERT_EQ (text.getNumBytesAsUTF8(), (size_t) c.bytes);
        NimboProcessor source;
        const auto block = StateHarness::withSettings (StateHarness::saveState (source),
                                                       [&text] (InstanceSettings& settings) { settings.tuningScale = text; });
        NimboProcessor processor;
        restore (processor, block);
        EXPECT_EQ (processor.tuning.scaleText() == text, c.restores) << c.bytes << " bytes";
        EXPECT_EQ (processor.tuning.isStandard(), ! c.restores) << c.bytes << " bytes";
    }
}

// Sounds are about the patch: a user preset written while a tuning plays holds none of it, and loading
// a factory or a user sound keeps the tuning.
TEST (TuningState, PresetsNeverCarryTheTuning)
{
    NimboProcessor processor;
    const auto scale = TuningHarness::shipped ("31-edo.scl");
    EXPECT_EQ (processor.tuning.loadScale (scale), "");

    const auto sound = processor.currentSound ("Tuned");
    const juce::TemporaryFile file (".nimbopreset");
    EXPECT_EQ (PresetFile::write (sound, file.getFile()), "");
    const auto written = file.getFile().loadFileAsString();
    EXPECT_TRUE (written.contains ("cutoff"));
    EXPECT_FALSE (written.containsIgnoreCase ("tuning") || written.contains ("31 equal"));

    processor.setCurrentProgram (3);
    processor.loadUserPreset ("Tuned", sound);
    EXPECT_EQ (processor.tuning.scaleText(), scale);
}
