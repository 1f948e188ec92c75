#include "AudioMeasure.h"
#include "LilvRun.h"
#include "PluginHost.h"
#include "StateHarness.h"
#include "presets/FactorySounds.h"

#include <map>

// A factory sound is the same sound whichever sound was chosen before it, as hosts choose them: the
// VST3's programs and the LV2's presets.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numSounds = 8;

// The host hands a program change over with the next block, so each choice is followed by blocks; the
// sound chosen last gets enough of them for the output's smoothing to settle before a note is played.
juce::AudioBuffer<float> noteAfterChoosing (std::initializer_list<int> sounds)
{
    auto plugin = PluginHost::load (sampleRate, blockSize);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (sampleRate, blockSize);
    for (auto sound : sounds)
    {
        plugin->setCurrentProgram (sound);
        PluginHost::render (*plugin, 10 * blockSize, blockSize);
    }
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 57), 9000);
    return PluginHost::render (*plugin, 12000, blockSize, midi);
}
} // namespace

TEST (HostPrograms, EachSoundPlaysTheSameWhicheverSoundCameBefore)
{
    const auto names = [] (int sound) { return Presets::getFactoryPresets()[(size_t) sound].name; };
    for (int sound = 0; sound < numSounds; ++sound)
    {
        // A fresh instance starts on the first sound, so the first is chosen after the second.
        const auto fresh = noteAfterChoosing ({ sound == 0 ? 1 : 0, sound });
        ASSERT_GT (fresh.getMagnitude (0, fresh.getNumSamples()), 0.01f) << names (sound);
        for (int before = 0; before < numSounds; ++before)
        {
            const auto played = noteAfterChoosing ({ before, sound });
            ASSERT_EQ (played.getNumSamples(), fresh.getNumSamples());
            EXPECT_EQ (AudioMeasure::largestDifference (played, fresh), 0.0f) << names (sound) << " after " << names (before);
        }
    }
}

// After a preset the LV2 tells its host every value, so the reports show what each preset set.
TEST (LilvHostPrograms, EachPresetSetsTheSameValuesWhicheverPresetCameBefore)
{
    juce::StringArray script;
    for (int before = 0; before < numSounds; ++before)
        for (int sound = 0; sound < numSounds; ++sound)
            for (auto chosen : { before, sound })
                script.addArray ({ "preset " + Presets::getFactoryPresets()[(size_t) chosen].name, "run 64", "report" });

    std::vector<std::map<juce::String, float>> reports;
    for (const auto& line : runLilvHost (script, sampleRate, blockSize).printed)
    {
        const auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens[0] == "report")
            reports.emplace_back();
        else if (tokens[0] == "value" && ! reports.empty())
            reports.back()[tokens[1]] = tokens[2].getFloatValue();
    }
    ASSERT_EQ (reports.size(), (size_t) (2 * numSounds * numSounds));

    for (int sound = 0; sound < numSounds; ++sound)
    {
        NimboProcessor fresh;
        fresh.setCurrentProgram (sound);
        std::map<juce::String, float> expected;
        for (int i = 0; i < Params::count; ++i)
            expected[Params::table()[(size_t) i].id] = StateHarness::plainValues (fresh)[(size_t) i];
        for (int before = 0; before < numSounds; ++before)
        {
            const auto& received = reports[(size_t) (2 * (before * numSounds + sound) + 1)];
            EXPECT_EQ (received.size(), expected.size()) << fresh.getProgramName (sound);
            for (const auto& [id, value] : expected)
                EXPECT_NEAR (received.count (id) != 0 ? received.at (id) : -1.0e9f, value, 1.0e-4f * std::max (1.0f, std::abs (value)))
                    << fresh.getProgramName (sound) << " after " << fresh.getProgramName (before) << ": " << id;
        }
    }
}
