#include "StateHarness.h"
#include "state/StateFormat.h"

#include <limits>

using namespace StateHarness;

namespace
{
juce::File fixture (const char* name)
{
    return juce::File (NIMBO_TEST_FIXTURES).getChildFile (name);
}

// A sound far from the defaults, so that a restore that does nothing cannot pass for one that works.
void moveEveryParameter (NimboProcessor& processor)
{
    for (int i = 0; i < Params::firstFormatCount; ++i)
    {
        auto& p = parameter (processor, i);
        p.setValueNotifyingHost (std::fmod (0.13f + 0.37f * (float) i, 1.0f));
    }
}

// The current state with the "cutoff" child changed by edit (or removed when edit returns false).
juce::MemoryBlock withCutoffChild (NimboProcessor& processor, std::function<bool (juce::ValueTree&)> edit)
{
    auto state = processor.apvts.copyState();
    auto child = state.getChildWithProperty ("id", "cutoff");
    if (! edit (child))
        state.removeChild (child, nullptr);
    return toBlock (state);
}

juce::MemoryBlock withCutoffValue (NimboProcessor& processor, const juce::var& value)
{
    return withCutoffChild (processor, [value] (juce::ValueTree& c) { c.setProperty ("value", value, nullptr); return true; });
}

juce::MemoryBlock randomBytes (int seed, int size)
{
    juce::Random random (seed);
    juce::MemoryBlock block ((size_t) size);
    random.fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

juce::MemoryBlock patched (juce::MemoryBlock block, size_t offset, std::initializer_list<int> bytes)
{
    for (auto b : bytes)
        block[(int) offset++] = (char) b;
    return block;
}
} // namespace

TEST (State, RoundTripReproducesEveryValue)
{
    NimboProcessor source;
    moveEveryParameter (source);
    source.setCurrentProgram (4);
    const auto block = saveState (source);

    NimboProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (plainValues (restored), plainValues (source));
    EXPECT_EQ (restored.getCurrentProgram(), 4);
    EXPECT_EQ (saveState (restored), block);
}

TEST (State, SavingReplacesWhatTheBlockHeld)
{
    NimboProcessor processor;
    juce::MemoryBlock block (5000, true);
    processor.getStateInformation (block);
    EXPECT_EQ (block, saveState (processor));
    EXPECT_LT (block.getSize(), 5000u);
}

// The first format's block never changes: this build writes it, at the parameters' defaults, with only the
// version mark and the later parameters added.
TEST (State, InstanceAtTheDefaultsSavesTheCommittedBytesMarkedWithTheFormat)
{
    juce::MemoryBlock golden;
    ASSERT_TRUE (fixture ("default-state.bin").loadFileAsData (golden)) << fixture ("default-state.bin").getFullPathName();
    const auto committed = juce::ValueTree::readFromData (golden.getData(), golden.getSize());
    ASSERT_FALSE (committed.hasProperty (StateFormat::versionProperty));
    // A fresh instance keeps its parameters in the order of their IDs.
    auto marked = asThisBuildSavesIt (committed);
    struct ById
    {
        static int compareElements (const juce::ValueTree& a, const juce::ValueTree& b)
        {
            return a["id"].toString().compare (b["id"].toString());
        }
    } byId;
    marked.sort (byId, nullptr, true);

    NimboProcessor processor;
    setToDefaults (processor);
    EXPECT_EQ (saveState (processor), toBlock (marked)) << "the saved format changed; old projects may no longer load";
}

TEST (State, CommittedBytesRestoreTheDefaults)
{
    juce::MemoryBlock golden;
    ASSERT_TRUE (fixture ("default-state.bin").loadFileAsData (golden));

    NimboProcessor processor;
    setToDefaults (processor);
    const auto defaults = plainValues (processor);
    moveEveryParameter (processor);
    ASSERT_NE (plainValues (processor), defaults);

    processor.setStateInformation (golden.getData(), (int) golden.getSize());
    EXPECT_EQ (plainValues (processor), defaults);
}

// A project reloaded and saved again holds the same bytes. Every continuous parameter is sampled over
// its whole range, all of them at once in each of the saved states, restored one after another.
TEST (State, RestoringThenSavingGivesTheSavedBytesOverEveryRange)
{
    NimboProcessor source, restored;
    juce::Random random (2026);
    constexpr int samples = 4000;
    int sampledValues = 0, movedValues = 0;

    for (int i = 0; i <= samples; ++i)
    {
        for (auto* p : source.getParameters())
        {
            if (p->isDiscrete())
                continue;
            p->setValueNotifyingHost (i == 0 ? 0.0f : i == samples ? 1.0f : random.nextFloat());
            ++sampledValues;
        }
        const auto saved = saveState (source);
        restored.setStateInformation (saved.getData(), (int) saved.getSize());

        const auto expected = plainValues (source), actual = plainValues (restored);
        for (size_t j = 0; j < expected.size(); ++j)
            if (actual[j] != expected[j] && ++movedValues <= 5)
                ADD_FAILURE() << parameter (source, (int) j).getParameterID() << " saved " << expected[j]
                              << " restored " << actual[j];
        ASSERT_EQ (saveState (restored), saved) << "sample " << i;
    }
    EXPECT_EQ (movedValues, 0) << "of " << sampledValues;
}

// A value the parameter cannot hold exactly (253 Hz, written by hand) moves once, to the nearest value
// it can hold, and restores exactly from then on. Around 253 Hz the values a cutoff can hold lie about
// 1.7 intervals apart, so the nearest is less than one and a half intervals away.
TEST (State, AValueTheParameterCannotHoldMovesOnceToTheNearest)
{
    NimboProcessor processor;
    const auto block = withCutoffValue (processor, 253.0);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    const auto restored = plainValue (processor, "cutoff");
    EXPECT_NEAR (restored, 253.0f, 1.5e-4f);

    const auto saved = saveState (processor);
    for (int round = 0; round < 3; ++round)
    {
        NimboProcessor reloaded;
        reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (plainValue (reloaded, "cutoff"), restored) << round;
        EXPECT_EQ (saveState (reloaded), saved) << round;
    }
}

// The committed blocks of both formats restore to exactly the values they hold, and what is saved then
// restores and saves to the same bytes.
TEST (State, CommittedBlocksRestoreExactlyAndSaveTheSameBytesAgain)
{
    for (auto* name : { "default-state.bin", "second-format-state.bin" })
    {
        juce::MemoryBlock golden;
        ASSERT_TRUE (fixture (name).loadFileAsData (golden)) << name;
        const auto committed = juce::ValueTree::readFromData (golden.getData(), golden.getSize());

        NimboProcessor processor;
        moveEveryParameter (processor);
        processor.setStateInformation (golden.getData(), (int) golden.getSize());
        for (const auto& child : committed)
            EXPECT_EQ (plainValue (processor, child["id"].toString().toRawUTF8()), (float) child["value"])
                << name << " " << child["id"].toString();

        const auto saved = saveState (processor);
        NimboProcessor reloaded;
        reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (saveState (reloaded), saved) << name;
    }
}

// High quality is saved with the instance, and a block that does not name it restores standard.
TEST (State, QualityRoundTripsAndOlderBlocksRestoreStandard)
{
    NimboProcessor source;
    source.setQuality (NimboProcessor::Quality::high);
    const auto block = saveState (source);
    EXPECT_EQ (savedQuality (block), "high");

    NimboProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.getQuality(), NimboProcessor::Quality::high);
    EXPECT_EQ (saveState (restored), block);

    // Programs leave it alone.
    restored.setCurrentProgram (3);
    EXPECT_EQ (restored.getQuality(), NimboProcessor::Quality::high);

    juce::MemoryBlock golden;
    ASSERT_TRUE (fixture ("default-state.bin").loadFileAsData (golden));
    restored.setStateInformation (golden.getData(), (int) golden.getSize());
    EXPECT_EQ (restored.getQuality(), NimboProcessor::Quality::standard);
    EXPECT_EQ (savedQuality (saveState (restored)), "");
}

TEST (State, BadInputKeepsEveryValueUsable)
{
    NimboProcessor reference;
    reference.setCurrentProgram (1);
    // A block of the first format: the damaged counts below sit at its offsets.
    const auto good = toBlock (reference.apvts.copyState());
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    juce::ValueTree otherType ("SOMETHING_ELSE");
    otherType.appendChild (juce::ValueTree ("PARAM", { { "id", "cutoff" }, { "value", 1234.0 } }), nullptr);

    juce::MemoryBlock deep;
    for (int i = 0; i < 100000; ++i)
        deep.append ("N\0\0\1", 4);

    auto xml = reference.apvts.copyState().toXmlString();

    auto twoCutoffs = reference.apvts.copyState();
    twoCutoffs.appendChild (juce::ValueTree ("PARAM", { { "id", "cutoff" }, { "value", nan } }), nullptr);

    // "cutoff" is the one value a case may change (to the value given); nan means nothing changes.
    const struct { const char* name; juce::MemoryBlock bytes; float cutoff; } cases[] = {
        { "empty", {}, NAN },
        { "first half", juce::MemoryBlock (good.getData(), good.getSize() / 2), NAN },
        { "all but the last byte", juce::MemoryBlock (good.getData(), good.getSize() - 1), NAN },
        { "random bytes", randomBytes (1, 1000), NAN },
        { "random bytes after a valid type", patched (randomBytes (2, 1000), 0, { 'P', 0 }), NAN },
        { "XML", juce::MemoryBlock (xml.toRawUTF8(), xml.getNumBytesAsUTF8()), NAN },
        { "another tree type, cutoff child", toBlock (otherType), 1234.0f },
        { "another tree type, no children", toBlock (juce::ValueTree ("OTHER")), NAN },
        { "cutoff child without value", withCutoffChild (reference, [] (auto& c) { c.removeProperty ("value", nullptr); return true; }), 9000.0f },
        { "cutoff 50000", withCutoffValue (reference, 50000.0), 20000.0f },
        { "cutoff -5", withCutoffValue (reference, -5.0), 20.0f },
        { "cutoff 1e300", withCutoffValue (reference, 1.0e300), 20000.0f },
        { "no cutoff child", withCutoffChild (reference, [] (auto&) { return false; }), NAN },
        { "cutoff as text 1500", withCutoffValue (reference, "1500"), 1500.0f },
        { "cutoff as other text", withCutoffValue (reference, "bright"), 20.0f },
        { "cutoff not a number", withCutoffValue (reference, nan), 9000.0f },
        { "cutoff infinite", withCutoffValue (reference, inf), 20000.0f },
        { "cutoff minus infinite", withCutoffValue (reference, -inf), 20.0f },
        { "cutoff as text nan", withCutoffValue (reference, "nan"), 9000.0f },
        { "cutoff as text inf", withCutoffValue (reference, "inf"), 20000.0f },
        { "second cutoff child not a number", toBlock (twoCutoffs), 9000.0f },
        { "cutoff as array", withCutoffValue (reference, juce::Array<juce::var> { 1, 2 }), 20.0f },
        { "huge child count", patched (good, 12, { 4, 0xff, 0xff, 0xff, 0x7f }), NAN },
        { "huge property count", patched (good, 11, { 4, 0xff, 0xff, 0xff, 0x7f }), NAN },
        { "nested 100000 deep", deep, NAN },
    };

    for (const auto& c : cases)
    {
        NimboProcessor processor;
        processor.setCurrentProgram (1);
        auto expected = plainValues (processor);

        processor.setStateInformation (c.bytes.getData(), (int) c.bytes.getSize());

        expectAllFiniteAndInRange (processor, c.name);
        if (! std::isnan (c.cutoff))
            expected[8] = c.cutoff;
        const auto actual = plainValues (processor);
        for (size_t i = 0; i < (size_t) Params::firstFormatCount; ++i)
            EXPECT_NEAR (actual[i], expected[i], 0.01f) << c.name << ": " << parameter (processor, (int) i).getParameterID();
        EXPECT_EQ (processor.getCurrentProgram(), 1) << c.name;
    }
}

TEST (State, NegativeSizeOrNoDataIsIgnored)
{
    NimboProcessor processor;
    processor.setCurrentProgram (6);
    const auto before = plainValues (processor);
    NimboProcessor other;
    const auto good = saveState (other);

    processor.setStateInformation (good.getData(), -1);
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (plainValues (processor), before);
}

TEST (State, ValuesThatAreNotNumbersRestoreTheDefaults)
{
    NimboProcessor processor;
    setToDefaults (processor);
    const auto defaults = plainValues (processor);
    moveEveryParameter (processor);

    auto state = processor.apvts.copyState();
    for (auto child : state)
        child.setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    const auto block = toBlock (state);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    expectAllFiniteAndInRange (processor, "every value NaN");
    EXPECT_EQ (plainValues (processor), defaults);
}
