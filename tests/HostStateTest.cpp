#include "AudioMeasure.h"
#include "HostStateBlocks.h"
#include "PluginHost.h"
#include "StateHarness.h"
#include "state/StateFormat.h"

using namespace HostStateBlocks;
using namespace StateHarness;

namespace
{
// The committed state, saved by an earlier build at the parameters' defaults.
juce::MemoryBlock committedState()
{
    juce::MemoryBlock block;
    if (! juce::File (NIMBO_TEST_FIXTURES).getChildFile ("default-state.bin").loadFileAsData (block))
        ADD_FAILURE() << "no committed state";
    return block;
}

// Our own bytes with the trailer every VST3 host keeps after them (taken from what the plug-in saves now).
juce::MemoryBlock withTrailer (juce::MemoryBlock block, juce::AudioPluginInstance& plugin)
{
    NimboProcessor reference;
    const auto ownBytes = saveState (reference).getSize();
    const auto current = componentState (plugin);
    block.append (static_cast<const char*> (current.getData()) + ownBytes, current.getSize() - ownBytes);
    return block;
}

juce::MemoryBlock committedStateWithTrailer (juce::AudioPluginInstance& plugin)
{
    return withTrailer (committedState(), plugin);
}

std::vector<float> hostedProportions (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < Params::count; ++i)
        values.push_back (plugin.getParameters()[i]->getValue());
    return values;
}

// A sawtooth held high up with drive: where the two qualities sound most apart.
juce::AudioBuffer<float> brightNote (juce::AudioPluginInstance& plugin)
{
    PluginHost::setParameter (plugin, "drive", 0.3f);
    plugin.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 96, (juce::uint8) 100), 0);
    return PluginHost::render (plugin, 48000, 512, midi);
}
} // namespace

TEST (HostState, ProgramListNamesInOrder)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    const char* expected[] = { "Nimbo Lead", "FM Growl", "Morphing Pad", "Acid Nimbo",
                               "BP Texture", "Mega Stab", "Sub FM Bass", "Dream Keys" };
    ASSERT_EQ (plugin->getNumPrograms(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (plugin->getProgramName (i), expected[i]) << i;
}

TEST (HostState, SelectingAProgramSetsWhatItListsAndEverythingElseToItsDefault)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);
    PluginHost::setParameter (*plugin, "cutoff", 300.0f);
    PluginHost::setParameter (*plugin, "arpon", 1.0f);

    plugin->setCurrentProgram (2);
    EXPECT_EQ (plugin->getCurrentProgram(), 2);

    std::vector<float> expected;
    for (const auto& spec : Params::table())
        expected.push_back (spec.defaultValue);
    expected[(size_t) indexOf ("morph1")] = 0.3f;
    expected[(size_t) indexOf ("lfo2morph")] = 0.6f;
    expected[(size_t) indexOf ("lforate")] = 0.2f;
    expected[(size_t) indexOf ("unison")] = 4.0f;
    expected[(size_t) indexOf ("aatk")] = 0.8f;
    expected[(size_t) indexOf ("arel")] = 2.0f;

    const auto after = savedPlainValues (*plugin);
    ASSERT_EQ (after.size(), (size_t) Params::count);
    for (size_t i = 0; i < (size_t) Params::count; ++i)
        EXPECT_NEAR (after[i], expected[i], 1.0e-4f * std::max (1.0f, std::abs (expected[i]))) << Params::table()[i].id;
}

TEST (HostState, SavedStateRestoresIntoAFreshInstance)
{
    NimboProcessor reference;
    auto source = PluginHost::load();
    ASSERT_NE (source, nullptr);

    // Proportions the parameters can hold exactly: steps, choices and the switch snap the rest.
    std::vector<float> proportions;
    for (int i = 0; i < Params::count; ++i)
    {
        auto& p = parameter (reference, i);
        proportions.push_back (p.convertTo0to1 (p.convertFrom0to1 (std::fmod (0.21f + 0.43f * (float) i, 1.0f))));
        source->getParameters()[i]->setValueNotifyingHost (proportions.back());
    }
    const auto saved = savedPlainValues (*source);

    juce::MemoryBlock block;
    source->getStateInformation (block);

    auto restored = PluginHost::load();
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (savedPlainValues (*restored), saved);
    restored->setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (savedPlainValues (*restored), saved);
    const auto actual = hostedProportions (*restored);
    for (size_t i = 0; i < (size_t) Params::count; ++i)
        EXPECT_NEAR (actual[i], proportions[i], 1.0e-5f) << i;
    EXPECT_EQ (restored->getCurrentProgram(), 0);
}

// The framework's trailer ends with a 64-bit size and the 15-byte marker "JUCEPrivateData". A size that
// does not fit the block is no trailer: the whole block reaches the instrument, whose tree comes first.
// Damaged private data in the trailer is passed over.
TEST (HostState, DamagedTrailerSizesNeverCrashTheHost)
{
    auto source = PluginHost::load();
    ASSERT_NE (source, nullptr);
    source->setCurrentProgram (3);
    const auto good = componentState (*source);
    const auto saved = savedPlainValues (*source);
    constexpr size_t markerBytes = 15, sizeBytes = 8;
    ASSERT_GT (good.getSize(), markerBytes + 2 * sizeBytes);
    ASSERT_EQ (std::memcmp (static_cast<const char*> (good.getData()) + good.getSize() - markerBytes, "JUCEPrivateData", markerBytes), 0);

    const auto n = (juce::uint64) good.getSize();
    const auto withSize = [&good] (juce::uint64 size)
    {
        auto block = good;
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
        block.copyFrom (&littleEndian, (int) (good.getSize() - markerBytes - sizeBytes), sizeBytes);
        return block;
    };
    // Our bytes, the zero, private data claiming two billion properties, its size and the marker.
    const auto withHugePropertyCount = [&]
    {
        NimboProcessor reference;
        reference.setStateInformation (good.getData(), (int) good.getSize());
        auto block = saveState (reference);
        const char privateData[] = "JUCEPrivateData\0\4\xff\xff\xff\x7f";
        const auto zero = (juce::uint64) 0, size = juce::ByteOrder::swapIfBigEndian ((juce::uint64) sizeof (privateData) - 1);
        block.append (&zero, sizeBytes);
        block.append (privateData, sizeof (privateData) - 1);
        block.append (&size, sizeBytes);
        block.append ("JUCEPrivateData", markerBytes);
        return block;
    }();
    const auto markerOnly = juce::MemoryBlock ("JUCEPrivateData", markerBytes);
    const auto markerAfterSixBytes = juce::MemoryBlock ("\0\0\0\0\0\7JUCEPrivateData", 6 + markerBytes);

    enum Outcome { restores, keeps };
    const struct { const char* name; juce::MemoryBlock bytes; Outcome outcome; } cases[] = {
        { "undamaged", good, restores },
        { "size larger than the block", withSize (n + 1), restores },
        { "size equal to the block", withSize (n), restores },
        { "size 2^63", withSize (1ull << 63), restores },
        { "size 2^64 - 1", withSize (~0ull), restores },
        { "size with no room for the zero before the private data", withSize (n - markerBytes - 2 * sizeBytes + 1), restores },
        { "size that leaves nothing for the instrument", withSize (n - markerBytes - 2 * sizeBytes), keeps },
        { "private data claiming two billion properties", withHugePropertyCount, restores },
        { "marker alone", markerOnly, keeps },
        { "marker on a block too short to hold a size", markerAfterSixBytes, keeps },
    };

    for (const auto& c : cases)
    {
        auto target = PluginHost::load();
        ASSERT_NE (target, nullptr);
        target->setCurrentProgram (6);
        const auto before = savedPlainValues (*target);
        ASSERT_NE (before, saved);

        restoreComponentState (*target, c.bytes);

        const auto after = savedPlainValues (*target);
        EXPECT_EQ (outOfRange (after), "") << c.name;
        EXPECT_EQ (after, c.outcome == restores ? saved : before) << c.name;
    }
}

// Exactly its values, and saved again byte for byte but for what this build adds: the format's mark and
// the later parameters at their defaults.
TEST (HostState, CommittedStateRestoresExactlyThroughTheBundle)
{
    auto target = PluginHost::load();
    ASSERT_NE (target, nullptr);
    target->setCurrentProgram (1);
    const auto block = committedStateWithTrailer (*target);

    restoreComponentState (*target, block);

    const auto saved = asThisBuildSavesIt (juce::ValueTree::readFromData (block.getData(), block.getSize()));
    EXPECT_EQ (savedPlainValues (*target), valuesOf (saved));
    EXPECT_EQ (componentState (*target), withTrailer (toBlock (saved), *target));
}

// A damaged block that names the cutoff twice, first far out of range: the restore ends on the last
// value, and what the instrument saves then restores to the same values, however often.
TEST (HostState, ParameterNamedTwiceRestoresItsLastValueAndSavesWhatItHolds)
{
    auto target = PluginHost::load();
    ASSERT_NE (target, nullptr);
    const auto committed = committedState();
    auto tree = juce::ValueTree::readFromData (committed.getData(), committed.getSize());
    tree.getChildWithProperty ("id", "cutoff").setProperty ("value", 253, nullptr);
    tree.addChild (juce::ValueTree ("PARAM", { { "id", "cutoff" }, { "value", 1.0e300 } }), 0, nullptr);

    restoreComponentState (*target, withTrailer (toBlock (tree), *target));
    const auto restored = savedPlainValues (*target);
    ASSERT_EQ (outOfRange (restored), "");
    EXPECT_NEAR (restored[(size_t) indexOf ("cutoff")], 253.0f, 1.0e-3f);

    for (int round = 0; round < 2; ++round)
    {
        restoreComponentState (*target, componentState (*target));
        EXPECT_EQ (savedPlainValues (*target), restored) << round;
    }
}

// What the host shows on a fresh instance, program 0, is what it hears: the same audio as program 0
// chosen by the host on top of the parameters' defaults.
TEST (HostState, FreshInstanceSoundsAsProgramZeroChosenOnTheDefaults)
{
    auto fresh = PluginHost::load();
    auto chosen = PluginHost::load();
    ASSERT_NE (fresh, nullptr);
    ASSERT_NE (chosen, nullptr);
    EXPECT_EQ (fresh->getCurrentProgram(), 0);

    // The host forwards only a change to another program: away from 0, back to the defaults (the
    // committed state holds them), then program 0. Its program changes reach the instrument again with
    // the next block, so each is followed by one.
    for (auto* plugin : { fresh.get(), chosen.get() })
        plugin->prepareToPlay (48000.0, 512);
    const auto playBlock = [] (juce::AudioPluginInstance& plugin) { PluginHost::render (plugin, 512, 512); };
    chosen->setCurrentProgram (1);
    playBlock (*chosen);
    restoreComponentState (*chosen, committedStateWithTrailer (*chosen));
    chosen->setCurrentProgram (0);
    playBlock (*chosen);
    playBlock (*fresh);
    playBlock (*fresh);
    EXPECT_EQ (savedPlainValues (*chosen), savedPlainValues (*fresh));

    juce::MidiBuffer chord;
    for (auto note : { 48, 55, 64, 71 })
    {
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 100);
        chord.addEvent (juce::MidiMessage::noteOff (1, note), 20000);
    }
    const auto a = PluginHost::render (*fresh, 48000, 512, chord);
    const auto b = PluginHost::render (*chosen, 48000, 512, chord);

    EXPECT_GT (a.getMagnitude (0, 48000), 0.05f);
    float largestDifference = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largestDifference = std::max (largestDifference, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    EXPECT_EQ (largestDifference, 0.0f);
}

TEST (HostState, HighQualitySurvivesARoundTrip)
{
    auto source = PluginHost::load();
    ASSERT_NE (source, nullptr);
    auto first = PluginHost::load();
    ASSERT_NE (first, nullptr);
    restoreComponentState (*first, withHighQuality (componentState (*source)));
    auto restored = PluginHost::load();
    ASSERT_NE (restored, nullptr);
    restoreComponentState (*restored, componentState (*first));

    EXPECT_EQ (savedQuality (componentState (*restored)), "high");
    EXPECT_EQ (savedQuality (componentState (*source)), "");
    const auto high = brightNote (*restored), standard = brightNote (*source);
    EXPECT_GT (standard.getMagnitude (0, standard.getNumSamples()), 0.01f);
    EXPECT_GT (AudioMeasure::largestDifference (high, standard), 0.01f);
}

// A project saved before the playing controls existed plays as it did, even in an instance whose new
// controls were moved: they take their defaults.
TEST (HostState, OlderProjectPlaysAsSavedWhateverThePlayingControlsWere)
{
    juce::MidiBuffer phrase;
    phrase.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    phrase.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    phrase.addEvent (juce::MidiMessage::channelPressureChange (1, 127), 0);
    for (const auto& [note, on, off] : { std::tuple { 48, 0, 30000 }, { 55, 6000, 20000 }, { 60, 12000, 30000 } })
    {
        phrase.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), on);
        phrase.addEvent (juce::MidiMessage::noteOff (1, note), off);
    }

    const auto play = [&phrase] (bool moveTheNewControls)
    {
        auto plugin = PluginHost::load();
        if (plugin == nullptr)
            return juce::AudioBuffer<float>();
        if (moveTheNewControls)
            for (const auto& [id, value] : { std::pair { "voicemode", 1.0f }, { "bendrange", 12.0f }, { "velcut", 1.0f },
                                             { "mwvib", 1.0f }, { "atcut", 1.0f } })
                PluginHost::setParameter (*plugin, id, value);
        restoreComponentState (*plugin, committedStateWithTrailer (*plugin));
        plugin->prepareToPlay (48000.0, 512);
        return PluginHost::render (*plugin, 48000, 512, phrase);
    };

    const auto asSaved = play (false);
    const auto moved = play (true);
    ASSERT_EQ (asSaved.getNumSamples(), 48000);
    ASSERT_EQ (moved.getNumSamples(), 48000);
    EXPECT_GT (asSaved.getMagnitude (0, 48000), 0.1f);
    EXPECT_EQ (AudioMeasure::largestDifference (asSaved, moved), 0.0f);
}
