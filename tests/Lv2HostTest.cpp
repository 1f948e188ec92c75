#include "AudioMeasure.h"
#include "PluginHost.h"
#include "StateHarness.h"
#include "params/ParamTable.h"
#include "presets/FactorySounds.h"

#include <gtest/gtest.h>

namespace
{
// Runs a command-line LV2 host tool on the build's bundle (and the LV2 specifications it refers to)
// and returns what it printed; empty if it did not finish.
juce::String runLilvTool (const juce::StringArray& arguments)
{
    const auto searchPath = "LV2_PATH=" + PluginHost::lv2Bundle().getParentDirectory().getFullPathName() + ":/usr/lib/lv2";

    juce::StringArray command { "env", searchPath };
    command.addArray (arguments);

    juce::ChildProcess process;
    if (! process.start (command))
        return {};

    // The tools print a few kilobytes at most, well within what the pipe holds while we wait.
    if (! process.waitForProcessToFinish (30000))
    {
        process.kill();
        return {};
    }
    return process.readAllProcessOutput();
}

// A short phrase: a chord built up over three blocks, a held note released under a new one, and
// a repeated key, with events on block boundaries and inside blocks.
juce::MidiBuffer phrase()
{
    juce::MidiBuffer midi;
    const struct { int sample; int note; int velocity; } events[] = {
        { 100, 48, 100 },  { 3000, 55, 80 },   { 7001, 60, 110 }, { 7001, 64, 64 },
        { 24576, 48, 0 },  { 24576, 55, 0 },   { 30000, 67, 127 }, { 36000, 60, 0 },
        { 36000, 64, 0 },  { 40000, 67, 0 },   { 40512, 67, 90 },  { 46000, 67, 0 },
    };
    for (const auto& e : events)
        midi.addEvent (e.velocity > 0 ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) e.velocity)
                                      : juce::MidiMessage::noteOff (1, e.note),
                       e.sample);
    return midi;
}

// Plays the phrase into a prepared instance in host-sized blocks and returns the whole output.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin)
{
    constexpr int blockSize = 512;
    constexpr int numBlocks = 110;
    const auto events = phrase();

    juce::AudioBuffer<float> output (2, blockSize * numBlocks);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::MidiBuffer midi;
        midi.addEvents (events, start, blockSize, -start);
        block.clear();
        plugin.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, blockSize);
    }
    return output;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

struct Lv2Host : testing::Test
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    // LV2 hosts list presets in an order of their own, so a factory sound is chosen by its name, as a
    // user picks it. The LV2 host builds a new plug-in instance in prepare, so this comes after it.
    // The VST3 wrapper drops a change to the program the plug-in already reports as current, which
    // a fresh instance does for its first sound, so another sound is chosen before the wanted one.
    static std::unique_ptr<juce::AudioPluginInstance> prepared (std::unique_ptr<juce::AudioPluginInstance> plugin,
                                                                const juce::String& sound)
    {
        if (plugin == nullptr)
            return nullptr;
        plugin->prepareToPlay (sampleRate, blockSize);
        if (sound.isNotEmpty())
            for (const auto& name : { Presets::getFactoryPresets().back().name, sound })
                for (int i = 0; i < plugin->getNumPrograms(); ++i)
                    if (plugin->getProgramName (i) == name)
                        plugin->setCurrentProgram (i);
        return plugin;
    }

    static std::unique_ptr<juce::AudioPluginInstance> lv2 (const juce::String& sound = {})
    {
        return prepared (PluginHost::loadLv2 (sampleRate, blockSize), sound);
    }

    static std::unique_ptr<juce::AudioPluginInstance> vst3 (const juce::String& sound = {})
    {
        return prepared (PluginHost::load (sampleRate, blockSize), sound);
    }

    static juce::String currentProgramName (juce::AudioPluginInstance& plugin)
    {
        return plugin.getProgramName (plugin.getCurrentProgram());
    }
};
} // namespace

TEST (Lv2Lilv, ListsThePluginByItsOwnUri)
{
    const auto listed = juce::StringArray::fromLines (runLilvTool ({ "lv2ls" }).trim());
    EXPECT_TRUE (listed.contains (PluginHost::lv2Uri)) << listed.joinIntoString ("\n");
}

TEST (Lv2Lilv, InfoShowsNamePortsAndPresets)
{
    const auto info = runLilvTool ({ "lv2info", PluginHost::lv2Uri });
    ASSERT_TRUE (info.contains (PluginHost::lv2Uri)) << info;

    // lilv reports every Turtle mistake in the bundle as an error, and would then skip the data.
    EXPECT_FALSE (info.containsIgnoreCase ("error")) << info;

    const auto lines = juce::StringArray::fromLines (info);
    const auto field = [&lines] (const juce::String& key)
    {
        for (const auto& line : lines)
            if (line.trim().startsWith (key + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return juce::String();
    };
    EXPECT_EQ (field ("Name"), "LUM NIMBO");
    EXPECT_EQ (field ("Class"), "Instrument Plugin");
    EXPECT_EQ (field ("Author"), "LUM Audio");

    // Ports: two audio outputs, no audio input, one atom input for MIDI and parameter changes.
    int audioOutputs = 0, audioInputs = 0, atomInputs = 0;
    juce::String port;
    const auto countPort = [&]
    {
        const auto isInput = port.contains ("lv2core#InputPort");
        if (port.contains ("lv2core#AudioPort"))
            ++(isInput ? audioInputs : audioOutputs);
        if (isInput && port.contains ("atom#AtomPort"))
            ++atomInputs;
    };
    for (const auto& line : lines)
    {
        if (line.trim().startsWith ("Port "))
        {
            countPort();
            port.clear();
        }
        port << line << "\n";
    }
    countPort();
    EXPECT_EQ (audioOutputs, 2);
    EXPECT_EQ (audioInputs, 0);
    EXPECT_EQ (atomInputs, 1);

    // Every factory sound is offered as a preset under its own name.
    const auto presets = info.fromFirstOccurrenceOf ("Presets:", false, false);
    for (const auto& preset : Presets::getFactoryPresets())
        EXPECT_TRUE (presets.contains (preset.name)) << preset.name << "\n" << info;
}

TEST_F (Lv2Host, DescriptionIsWhatAHostLists)
{
    const auto description = PluginHost::describeLv2();
    ASSERT_NE (description, nullptr) << PluginHost::lv2Bundle().getFullPathName();

    EXPECT_EQ (description->name, "LUM NIMBO");
    EXPECT_EQ (description->manufacturerName, "LUM Audio");
    EXPECT_EQ (description->pluginFormatName, "LV2");
    EXPECT_EQ (description->fileOrIdentifier, PluginHost::lv2Uri);
    EXPECT_TRUE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 0);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST_F (Lv2Host, SameParametersAndProgramsAsTheVst3)
{
    auto lv2Plugin = lv2();
    auto vst3Plugin = vst3();
    ASSERT_NE (lv2Plugin, nullptr);
    ASSERT_NE (vst3Plugin, nullptr);

    // LV2 parameters have no order; the host adds a bypass of its own, as the VST3 wrapper does.
    juce::StringArray lv2Names, vst3Names;
    for (auto* p : lv2Plugin->getParameters())
        if (p != lv2Plugin->getBypassParameter())
            lv2Names.add (p->getName (100));
    for (int i = 0; i < Params::count; ++i)
        vst3Names.add (vst3Plugin->getParameters()[i]->getName (100));
    EXPECT_EQ (lv2Names.size(), Params::count);
    lv2Names.sort (false);
    vst3Names.sort (false);
    EXPECT_EQ (lv2Names.joinIntoString (" | "), vst3Names.joinIntoString (" | "));

    // The host finds the MIDI input among the atom ports.
    EXPECT_TRUE (lv2Plugin->acceptsMidi());
    EXPECT_FALSE (lv2Plugin->producesMidi());

    juce::StringArray lv2Programs, vst3Programs;
    for (int i = 0; i < lv2Plugin->getNumPrograms(); ++i)
        lv2Programs.add (lv2Plugin->getProgramName (i));
    for (int i = 0; i < vst3Plugin->getNumPrograms(); ++i)
        vst3Programs.add (vst3Plugin->getProgramName (i));
    lv2Programs.sort (false);
    vst3Programs.sort (false);
    EXPECT_EQ (vst3Programs.size(), 8);
    EXPECT_EQ (lv2Programs.joinIntoString (" | "), vst3Programs.joinIntoString (" | "));
}

TEST_F (Lv2Host, EveryProgramSoundsAsInTheVst3)
{
    for (const auto& preset : Presets::getFactoryPresets())
    {
        auto lv2Plugin = lv2 (preset.name);
        auto vst3Plugin = vst3 (preset.name);
        ASSERT_NE (lv2Plugin, nullptr);
        ASSERT_NE (vst3Plugin, nullptr);
        ASSERT_EQ (currentProgramName (*lv2Plugin), preset.name);
        ASSERT_EQ (currentProgramName (*vst3Plugin), preset.name);

        const auto lv2Audio = render (*lv2Plugin);
        const auto vst3Audio = render (*vst3Plugin);
        EXPECT_GT (vst3Audio.getMagnitude (0, vst3Audio.getNumSamples()), 0.01f) << preset.name;
        EXPECT_LE (AudioMeasure::largestDifference (lv2Audio, vst3Audio), 1.0e-6f) << preset.name;
    }
}

TEST_F (Lv2Host, ParameterChangeFromTheHostSoundsAsInTheVst3)
{
    // The arpeggiator switched on through the host's parameter replaces the chord by single notes.
    auto lv2Plugin = lv2 ("Acid Nimbo");
    auto vst3Plugin = vst3 ("Acid Nimbo");
    ASSERT_NE (lv2Plugin, nullptr);
    ASSERT_NE (vst3Plugin, nullptr);

    for (auto* plugin : { lv2Plugin.get(), vst3Plugin.get() })
    {
        // The VST3 host hands the sound's choice over with the next block; the switch comes after it.
        PluginHost::render (*plugin, blockSize, blockSize);
        auto* arp = parameterNamed (*plugin, "Arp");
        ASSERT_NE (arp, nullptr) << plugin->getPluginDescription().pluginFormatName;
        arp->setValueNotifyingHost (1.0f);
    }

    const auto lv2Audio = render (*lv2Plugin);
    const auto vst3Audio = render (*vst3Plugin);
    const auto plain = render (*vst3 ("Acid Nimbo"));
    EXPECT_GT (AudioMeasure::largestDifference (vst3Audio, plain), 0.01f);
    EXPECT_LE (AudioMeasure::largestDifference (lv2Audio, vst3Audio), 1.0e-6f);
}

TEST_F (Lv2Host, SavedSessionRestoresTheSound)
{
    auto saved = lv2 ("Sub FM Bass");
    ASSERT_NE (saved, nullptr);
    juce::MemoryBlock session;
    saved->getStateInformation (session);
    ASSERT_GT (session.getSize(), 0u);

    auto restored = lv2();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (session.getData(), (int) session.getSize());

    const auto restoredAudio = render (*restored);
    EXPECT_LE (AudioMeasure::largestDifference (restoredAudio, render (*vst3 ("Sub FM Bass"))), 1.0e-6f);
    EXPECT_GT (AudioMeasure::largestDifference (restoredAudio, render (*vst3())), 0.01f);
}

// A session keeps the instrument's block as its size, a dot and base64. A size that is negative or
// larger than the text once made the host allocate up to 2^64 bytes; the instrument keeps its sound.
TEST_F (Lv2Host, DamagedStateSizeKeepsTheSound)
{
    NimboProcessor fresh;
    const auto text = StateHarness::saveState (fresh).toBase64Encoding();
    const auto data = text.fromFirstOccurrenceOf (".", true, false);
    auto source = lv2();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock session;
    source->getStateInformation (session);
    ASSERT_TRUE (session.toString().contains (text));

    const struct { juce::String size; bool restores; } cases[] = {
        { "-78", false }, { "-1", false }, { "2147483647", false }, { "99999999999", false },
        { juce::String (data.length() + 1), false }, { text.upToFirstOccurrenceOf (".", false, false), true },
    };
    for (const auto& [size, restores] : cases)
    {
        auto target = lv2 ("Sub FM Bass");
        ASSERT_NE (target, nullptr);
        juce::MemoryBlock before, after;
        target->getStateInformation (before);
        const auto edited = session.toString().replace (text, size + data);
        target->setStateInformation (edited.toRawUTF8(), (int) edited.getNumBytesAsUTF8() + 1);
        target->getStateInformation (after);
        EXPECT_EQ (after.toString().contains (text), restores) << size;
        if (! restores)
        {
            EXPECT_EQ (after, before) << size;
        }
    }
}

// A session keeps the instrument's own block as base64 text: one saved with high quality restores it.
TEST_F (Lv2Host, SavedSessionKeepsHighQuality)
{
    NimboProcessor fresh;
    const auto standardBlock = StateHarness::saveState (fresh);
    const auto standardText = standardBlock.toBase64Encoding();
    const auto highText = StateHarness::withHighQuality (standardBlock).toBase64Encoding();

    auto source = lv2();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock session;
    source->getStateInformation (session);
    const auto text = session.toString();
    ASSERT_TRUE (text.contains (standardText)) << text;
    const auto edited = text.replace (standardText, highText);

    auto first = lv2();
    ASSERT_NE (first, nullptr);
    first->setStateInformation (edited.toRawUTF8(), (int) edited.getNumBytesAsUTF8() + 1);
    juce::MemoryBlock again;
    first->getStateInformation (again);
    EXPECT_TRUE (again.toString().contains (highText));

    auto restored = lv2();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (again.getData(), (int) again.getSize());

    juce::MidiBuffer bright;
    bright.addEvent (juce::MidiMessage::noteOn (1, 96, (juce::uint8) 100), 0);
    for (auto* plugin : { source.get(), restored.get() })
        if (auto* drive = parameterNamed (*plugin, "Drive"))
            drive->setValueNotifyingHost (0.3f);
    EXPECT_GT (AudioMeasure::largestDifference (PluginHost::render (*restored, 48000, blockSize, bright),
                                                PluginHost::render (*source, 48000, blockSize, bright)),
               0.01f);
}
