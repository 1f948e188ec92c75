#include "params/ParameterLayout.h"
#include "state/StateFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
juce::ValueTree fixture (const char* name)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (juce::File (NIMBO_TEST_FIXTURES).getChildFile (name).loadFileAsData (block)) << name;
    return juce::ValueTree::readFromData (block.getData(), block.getSize());
}

// The first format's block, frozen: a fresh instance's state as the first builds saved it.
juce::ValueTree firstFormatFixture() { return fixture ("default-state.bin"); }

// The second format added the five playing controls to the first's parameters, the third the timbre
// routes, the fourth the effects.
constexpr int secondFormatCount = 36;
constexpr int thirdFormatCount = 38;

// The format after this build's.
const int laterFormat = StateFormat::currentVersion (Params::table()) + 1;

// The table as a later build would have it: one parameter appended with the next format.
std::vector<Params::Spec> tableWithAnAddedParameter()
{
    auto table = Params::table();
    table.push_back ({ "added", "Added", "ADDED", Params::Kind::floating, 0.0f, 1.0f, 0.25f, 0.0001f, 1.0f,
                       Params::percentText, nullptr, {}, laterFormat });
    return table;
}

// The table as the first builds had it.
std::vector<Params::Spec> firstFormatTable()
{
    const auto& table = Params::table();
    return { table.begin(), table.begin() + Params::firstFormatCount };
}

// What every parameter of the running instance holds before the restore.
constexpr float runningValue = 0.9f;

juce::ValueTree read (const juce::ValueTree& block, const std::vector<Params::Spec>& table)
{
    juce::MemoryOutputStream stream;
    block.writeToStream (stream);
    return StateFormat::read (stream.getData(), stream.getDataSize(), table, [] (const Params::Spec&) { return runningValue; });
}

float valueOf (const juce::ValueTree& tree, const char* id)
{
    return (float) tree.getChildWithProperty ("id", id)["value"];
}
} // namespace

TEST (StateFormat, FirstFormatFixtureRestoresExactlyItsValues)
{
    const auto fixture = firstFormatFixture();
    ASSERT_EQ (fixture.getNumChildren(), Params::firstFormatCount);
    EXPECT_EQ (StateFormat::versionOf (fixture), 1);

    // The parameters added since take their defaults, whatever the running instance had.
    const auto restored = read (fixture, Params::table());
    for (const auto& spec : Params::table())
        EXPECT_EQ (valueOf (restored, spec.id), spec.sinceFormat == 1 ? valueOf (fixture, spec.id) : spec.defaultValue)
            << spec.id;
}

// The later formats' blocks, frozen: the defaults with the parameters each format added moved. The
// parameters added since take their defaults, whatever the running instance had.
TEST (StateFormat, LaterFormatFixturesRestoreExactlyTheirValues)
{
    const struct
    {
        const char* name;
        int version, count;
        const char* moved;
        float value;
    } cases[] = {
        { "second-format-state.bin", 2, secondFormatCount, "bendrange", 12.0f },
        { "third-format-state.bin", 3, thirdFormatCount, "tmbmorph", 0.3f },
        { "fourth-format-state.bin", 4, Params::count, "fxorder", 87.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto block = fixture (c.name);
        ASSERT_EQ (block.getNumChildren(), c.count);
        EXPECT_EQ (StateFormat::versionOf (block), c.version);
        EXPECT_FLOAT_EQ (valueOf (block, c.moved), c.value);

        const auto restored = read (block, Params::table());
        for (const auto& spec : Params::table())
            EXPECT_EQ (valueOf (restored, spec.id), spec.sinceFormat <= c.version ? valueOf (block, spec.id) : spec.defaultValue)
                << spec.id;
    }
}

TEST (StateFormat, MissingParametersKeepTheirValueOnlyWhenTheBlocksFormatHadThem)
{
    const auto table = tableWithAnAddedParameter();
    ASSERT_EQ (StateFormat::currentVersion (table), laterFormat);

    // A first-format block that a host saved without the cutoff.
    auto block = firstFormatFixture();
    block.removeChild (block.getChildWithProperty ("id", "cutoff"), nullptr);
    const auto restored = read (block, table);
    EXPECT_EQ (valueOf (restored, "cutoff"), runningValue);
    EXPECT_EQ (valueOf (restored, "added"), 0.25f) << "a sound saved before the parameter existed";
    EXPECT_EQ (valueOf (restored, "reso"), valueOf (block, "reso"));

    // A block of the later format that left the new parameter out on purpose.
    block.setProperty (StateFormat::versionProperty, laterFormat, nullptr);
    EXPECT_EQ (valueOf (read (block, table), "added"), runningValue);
}

// The framework would apply each in turn and end on the last; only that one is kept.
TEST (StateFormat, ParameterNamedTwiceKeepsOnlyItsLastChild)
{
    auto block = firstFormatFixture();
    block.getChildWithProperty ("id", "reso").setProperty ("value", 0.25f, nullptr);
    block.addChild (juce::ValueTree ("PARAM", { { "id", "reso" }, { "value", 0.75f } }), 0, nullptr);
    block.addChild (juce::ValueTree ("OTHER", { { "id", "reso" }, { "value", 1.0e300 } }), 3, nullptr);
    block.addChild (juce::ValueTree ("PARAM", { { "id", "unknown" } }), 4, nullptr);
    block.addChild (juce::ValueTree ("PARAM", { { "id", "unknown" } }), 5, nullptr);

    const auto restored = read (block, Params::table());
    int resoChildren = 0;
    for (const auto& child : restored)
        resoChildren += child["id"] == "reso" ? 1 : 0;
    EXPECT_EQ (resoChildren, 1);
    EXPECT_EQ (valueOf (restored, "reso"), 0.25f);
    EXPECT_EQ (restored.getNumChildren(), Params::count + 2) << "ids that name no parameter are left alone";
}

TEST (StateFormat, WritesTheTablesFormatAsARootProperty)
{
    const auto fixture = firstFormatFixture();
    const std::vector<Params::Spec> secondFormatTable (Params::table().begin(), Params::table().begin() + secondFormatCount);
    const std::vector<Params::Spec> thirdFormatTable (Params::table().begin(), Params::table().begin() + thirdFormatCount);
    for (const auto& [table, version] : { std::pair (firstFormatTable(), 1), std::pair (secondFormatTable, 2),
                                          std::pair (thirdFormatTable, 3), std::pair (Params::table(), 4),
                                          std::pair (tableWithAnAddedParameter(), laterFormat) })
    {
        juce::MemoryBlock block;
        StateFormat::write (fixture, table, block);
        const auto written = juce::ValueTree::readFromData (block.getData(), block.getSize());
        EXPECT_EQ ((int) written[StateFormat::versionProperty], version);
        EXPECT_TRUE (written.isEquivalentTo (fixture.createCopy().setProperty (StateFormat::versionProperty, version, nullptr)));
    }
    EXPECT_FALSE (fixture.hasProperty (StateFormat::versionProperty)) << "writing marks a copy";
}

TEST (StateFormat, DamagedVersionMarksCountAsTheFirstFormat)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const struct { juce::var mark; int version; } cases[] = {
        { juce::var(), 1 }, { 1, 1 }, { 2, 2 }, { 0, 1 }, { -7, 1 }, { "3", 3 }, { "new", 1 }, { nan, 1 },
        { inf, 1 }, { -inf, 1 }, { 1.0e300, std::numeric_limits<int>::max() },
    };
    for (const auto& c : cases)
    {
        juce::ValueTree tree ("PARAMETERS");
        if (! c.mark.isVoid())
            tree.setProperty (StateFormat::versionProperty, c.mark, nullptr);
        EXPECT_EQ (StateFormat::versionOf (tree), c.version) << c.mark.toString();
    }
}
