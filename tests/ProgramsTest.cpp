#include "StateHarness.h"

using namespace StateHarness;

TEST (Programs, NamesAndCount)
{
    NimboProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 8);

    const struct { int index; const char* name; } cases[] = {
        { 0, "Nimbo Lead" }, { 2, "Morphing Pad" }, { 7, "Dream Keys" }, { 8, "" }, { -1, "" }, { 1000, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.getProgramName (c.index), c.name) << c.index;

    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Nimbo Lead");
}

TEST (Programs, FreshInstancePlaysProgramZeroOnTheDefaults)
{
    NimboProcessor expected;
    setToDefaults (expected);
    expected.setCurrentProgram (0);

    NimboProcessor fresh;
    EXPECT_EQ (fresh.getCurrentProgram(), 0);
    EXPECT_EQ (plainValues (fresh), plainValues (expected));
    EXPECT_FLOAT_EQ (plainValue (fresh, "morph1"), 0.7f);
    EXPECT_FLOAT_EQ (plainValue (fresh, "cutoff"), 9000.0f);

    // A reset still gives the parameters' own defaults.
    auto* morph = fresh.apvts.getParameter ("morph1");
    EXPECT_FLOAT_EQ (morph->convertFrom0to1 (morph->getDefaultValue()), 0.66f);
}

TEST (Programs, SelectingSetsOnlyWhatThePresetLists)
{
    NimboProcessor processor;
    const auto before = plainValues (processor);

    processor.setCurrentProgram (2);
    EXPECT_EQ (processor.getCurrentProgram(), 2);

    const auto after = plainValues (processor);
    const struct { const char* id; float value; } listed[] = {
        { "morph1", 0.3f }, { "lfo2morph", 0.6f }, { "lforate", 0.2f }, { "unison", 4.0f }, { "aatk", 0.8f }, { "arel", 2.0f },
    };
    for (int i = 0; i < Params::firstFormatCount; ++i)
    {
        const auto id = parameter (processor, i).getParameterID();
        auto expected = before[(size_t) i];
        for (const auto& l : listed)
            if (id == l.id)
                expected = l.value;
        EXPECT_NEAR (after[(size_t) i], expected, 1.0e-4f) << id;
    }
    EXPECT_FLOAT_EQ (plainValue (processor, "volume"), -9.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "cutoff"), 9000.0f);
}

TEST (Programs, SelectingAddsToTheCurrentSound)
{
    NimboProcessor processor;
    processor.setCurrentProgram (1);
    processor.setCurrentProgram (0);

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_NEAR (plainValue (processor, "fm"), 0.6f, 1.0e-4f);
    EXPECT_FLOAT_EQ (plainValue (processor, "o2coarse"), -12.0f);
    EXPECT_NEAR (plainValue (processor, "cutoff"), 2500.0f, 0.05f);
    EXPECT_NEAR (plainValue (processor, "morph1"), 0.7f, 1.0e-4f);
    EXPECT_FLOAT_EQ (plainValue (processor, "unison"), 5.0f);
}

TEST (Programs, IndexOutsideTheListChangesNothing)
{
    NimboProcessor processor;
    processor.setCurrentProgram (3);
    const auto before = plainValues (processor);

    for (int index : { -1, 8, 100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 3) << index;
        EXPECT_EQ (plainValues (processor), before) << index;
    }
}

TEST (Programs, EveryProgramLeavesEveryValueInRange)
{
    NimboProcessor processor;
    for (int i = 0; i < processor.getNumPrograms(); ++i)
    {
        processor.setCurrentProgram (i);
        expectAllFiniteAndInRange (processor, processor.getProgramName (i).toStdString());
    }
}

// The factory sounds were made before the playing controls existed: each sets them back to their
// defaults, so it sounds the same whatever they were moved to.
TEST (Programs, EveryProgramSoundsTheSameWhateverThePlayingControlsWere)
{
    for (int i = 0; i < 8; ++i)
    {
        NimboProcessor untouched, moved;
        for (const auto& [id, value] : { std::pair { "voicemode", 2.0f }, { "bendrange", 12.0f }, { "velcut", 1.0f },
                                         { "mwvib", 0.5f }, { "atcut", 0.25f } })
            setPlainValue (moved, id, value);
        untouched.setCurrentProgram (i);
        moved.setCurrentProgram (i);
        EXPECT_EQ (plainValues (moved), plainValues (untouched)) << untouched.getProgramName (i);
    }
}
