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

TEST (Programs, SelectingSetsWhatThePresetListsAndEverythingElseToItsDefault)
{
    NimboProcessor processor;
    processor.setCurrentProgram (3);
    processor.setCurrentProgram (2);
    EXPECT_EQ (processor.getCurrentProgram(), 2);

    const auto after = plainValues (processor);
    const struct { const char* id; float value; } listed[] = {
        { "morph1", 0.3f }, { "lfo2morph", 0.6f }, { "lforate", 0.2f }, { "unison", 4.0f }, { "aatk", 0.8f }, { "arel", 2.0f },
    };
    for (int i = 0; i < Params::count; ++i)
    {
        const auto& spec = Params::table()[(size_t) i];
        auto expected = spec.defaultValue;
        for (const auto& l : listed)
            if (juce::String (spec.id) == l.id)
                expected = l.value;
        EXPECT_NEAR (after[(size_t) i], expected, 1.0e-4f * std::max (1.0f, std::abs (expected))) << spec.id;
    }
}

// Every sound chosen after every other (and after itself) holds the values it holds in a fresh instance.
TEST (Programs, ASoundIsTheSameWhicheverSoundCameBefore)
{
    for (int sound = 0; sound < 8; ++sound)
    {
        NimboProcessor fresh;
        fresh.setCurrentProgram (sound);
        for (int before = 0; before < 8; ++before)
        {
            NimboProcessor processor;
            processor.setCurrentProgram (before);
            processor.setCurrentProgram (sound);
            EXPECT_EQ (plainValues (processor), plainValues (fresh))
                << fresh.getProgramName (sound) << " after " << fresh.getProgramName (before);
        }
    }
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
