#include "HostStateBlocks.h"
#include "RenderToolRun.h"
#include "TuningBadFiles.h"
#include "TuningHarness.h"

#include <gtest/gtest.h>

using namespace TuningHarness;

namespace
{
const double middleC = 440.0 * std::pow (2.0, -9.0 / 12.0);

// A sine on key 66, then a chord, in host-sized blocks.
juce::AudioBuffer<float> playPhrase (juce::AudioProcessor& plugin)
{
    juce::MidiBuffer midi = keyHeld (66);
    for (const auto key : { 55, 60, 63 })
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), (int) (0.6 * rate));
    return PluginHost::render (plugin, (int) (1.0 * rate), blockSize, midi);
}

// The bytes the instrument itself wrote, without what the VST3 wrapper keeps after them.
juce::MemoryBlock ownBytes (const juce::MemoryBlock& component)
{
    return StateHarness::toBlock (juce::ValueTree::readFromData (component.getData(), component.getSize()));
}

// A VST3 instance playing a sine in 19 equal steps, as a host restored it, and what it saves and plays.
struct TunedVst3
{
    TunedVst3()
    {
        for (const auto& [id, value] : { std::pair<const char*, float> { "morph1", 0.0f }, { "o2level", 0.0f }, { "unison", 1.0f },
                                         { "cutoff", 20000.0f }, { "envamt", 0.0f }, { "asus", 1.0f } })
            PluginHost::setParameter (*plugin, id, value);
        const auto tuned = [this] (InstanceSettings& settings)
        {
            settings.tuningScale = scale;
            settings.tuningMapping = keys;
        };
        HostStateBlocks::restoreComponentState (*plugin, StateHarness::withSettings (HostStateBlocks::componentState (*plugin), tuned));
        plugin->prepareToPlay (rate, blockSize);
        saved = HostStateBlocks::componentState (*plugin);
        played = playPhrase (*plugin);
    }

    const juce::String scale = shipped ("19-edo.scl");
    const juce::String keys = mapping (19, 60, 60, middleC, 19, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18");
    std::unique_ptr<juce::AudioPluginInstance> plugin = PluginHost::load (rate, blockSize);
    juce::MemoryBlock saved;
    juce::AudioBuffer<float> played;
};
} // namespace

// A project saved through the VST3 holds the tuning's texts and plays the same in a fresh VST3, in the
// tuning and not in standard tuning.
TEST (HostTuning, SavedThroughTheVst3PlaysTheSameInAFreshVst3)
{
    const TunedVst3 source;
    const auto savedTree = juce::ValueTree::readFromData (source.saved.getData(), source.saved.getSize());
    EXPECT_EQ (savedTree["tuningScale"].toString(), source.scale);
    EXPECT_EQ (savedTree["tuningMapping"].toString(), source.keys);
    EXPECT_NEAR (AudioMeasure::cents (middleC * std::pow (2.0, 6.0 / 19.0), pitchBetween (source.played, 0.1, 0.5)), 0.0, 0.5);

    auto untuned = PluginHost::load (rate, blockSize);
    const auto standard = [] (InstanceSettings& settings) { settings.tuningScale = settings.tuningMapping = {}; };
    HostStateBlocks::restoreComponentState (*untuned, StateHarness::withSettings (source.saved, standard));
    untuned->prepareToPlay (rate, blockSize);
    EXPECT_GT (AudioMeasure::largestDifference (playPhrase (*untuned), source.played), 0.01f);

    auto vst3 = PluginHost::load (rate, blockSize);
    HostStateBlocks::restoreComponentState (*vst3, source.saved);
    vst3->prepareToPlay (rate, blockSize);
    EXPECT_LE (AudioMeasure::largestDifference (playPhrase (*vst3), source.played), 1.0e-6f);
}

// The same project opened in an LV2 host plays the same. An LV2 session keeps the instrument's block
// as base64 text: a fresh instance's is replaced by the one the VST3 saved.
TEST (Lv2Tuning, SavedThroughTheVst3PlaysTheSameInAFreshLv2)
{
    const TunedVst3 source;
    auto lv2 = PluginHost::loadLv2 (rate, blockSize);
    ASSERT_NE (lv2, nullptr);
    lv2->prepareToPlay (rate, blockSize);
    NimboProcessor fresh;
    juce::MemoryBlock session;
    lv2->getStateInformation (session);
    const auto freshText = StateHarness::saveState (fresh).toBase64Encoding();
    ASSERT_TRUE (session.toString().contains (freshText));
    const auto edited = session.toString().replace (freshText, ownBytes (source.saved).toBase64Encoding());
    lv2->setStateInformation (edited.toRawUTF8(), (int) edited.getNumBytesAsUTF8() + 1);
    EXPECT_LE (AudioMeasure::largestDifference (playPhrase (*lv2), source.played), 1.0e-6f);
}

// The renderer plays a tuning from its files: twelve equal steps as standard tuning does, nineteen
// otherwise. A file that cannot be used is an argument error, in one line, and nothing is written.
TEST (RenderToolTuning, PlaysTuningFilesAndRefusesBadOnes)
{
    ScratchFolder folder;
    const auto twelve = folder.file.getChildFile ("12.scl");
    twelve.replaceWithText (equalSteps (12));
    const auto render = [&] (const juce::String& name, juce::StringArray tuning)
    {
        const auto wav = folder.file.getChildFile (name);
        tuning.addArray ({ "--bits", "32", "--length", "2", "-o", wav.getFullPathName() });
        EXPECT_EQ (ToolRun::of (tuning).exitCode, 0) << name;
        return readWav (wav).audio;
    };
    const auto standard = render ("standard.wav", {});
    EXPECT_LE (AudioMeasure::largestDifference (render ("twelve.wav", { "--scale", twelve.getFullPathName() }), standard), 1.0e-4f);
    const auto nineteen = juce::File (NIMBO_TUNINGS).getChildFile ("19-edo.scl").getFullPathName();
    EXPECT_GT (AudioMeasure::largestDifference (render ("nineteen.wav", { "--scale", nineteen }), standard), 0.01f);

    for (const auto& bad : TuningBadFiles::writeInto (folder.file))
    {
        const auto output = folder.file.getChildFile ("refused.wav");
        const auto run = ToolRun::of ({ bad.file.hasFileExtension ("kbm") ? "--mapping" : "--scale", bad.file.getFullPathName(),
                                        "-o", output.getFullPathName() });
        EXPECT_EQ (run.exitCode, 2) << bad.file.getFileName();
        EXPECT_TRUE (run.output.contains (bad.file.getFileName() + ": ") && run.output.contains (bad.refusal)) << run.output;
        EXPECT_EQ (run.output.trim().indexOfChar ('\n'), -1) << run.output;
        EXPECT_FALSE (output.exists());
    }
}
