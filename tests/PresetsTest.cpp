#include "NimboProcessor.h"
#include "presets/FactorySounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

TEST (Presets, EightNamedSoundsInProgramOrder)
{
    const auto& presets = Presets::getFactoryPresets();
    ASSERT_EQ (presets.size(), 8u);

    const char* expected[] = { "Nimbo Lead", "FM Growl", "Morphing Pad", "Acid Nimbo",
                               "BP Texture", "Mega Stab", "Sub FM Bass", "Dream Keys" };
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (presets[i].name, expected[i]) << i;

    EXPECT_EQ (&presets, &Presets::getFactoryPresets());
}

TEST (Presets, EveryValueIsKnownInRangeAndOnItsStep)
{
    NimboProcessor processor;
    for (const auto& preset : Presets::getFactoryPresets())
    {
        ASSERT_FALSE (preset.values.empty()) << preset.name;
        EXPECT_EQ (preset.values.front().first, "morph1") << preset.name;

        std::set<juce::String> seen;
        for (const auto& [id, value] : preset.values)
        {
            const auto context = (preset.name + " " + id).toStdString();
            EXPECT_TRUE (seen.insert (id).second) << context << " listed twice";

            auto* parameter = processor.apvts.getParameter (id);
            ASSERT_NE (parameter, nullptr) << context;

            // Snapping is what the host would store: a value off the range or the step would be
            // silently changed when the program is selected.
            const auto& range = parameter->getNormalisableRange();
            EXPECT_GE (value, range.start) << context;
            EXPECT_LE (value, range.end) << context;
            EXPECT_NEAR (range.snapToLegalValue (value), value, 1.0e-6f * std::max (1.0f, std::abs (value))) << context;
            if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr
                || dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
            {
                EXPECT_EQ (value, std::round (value)) << context;
            }
        }
    }
}

// Every sound sets every parameter once; none has a volume or an arpeggio of its own.
TEST (Presets, EverySoundSetsEveryParameterTheVolumeAndArpeggiatorAtTheirDefaults)
{
    for (const auto& preset : Presets::getFactoryPresets())
    {
        std::map<juce::String, float> values (preset.values.begin(), preset.values.end());
        EXPECT_EQ (values.size(), preset.values.size()) << preset.name;
        for (const auto& spec : Params::table())
        {
            EXPECT_EQ (values.count (spec.id), 1u) << preset.name << " " << spec.id;
            if (juce::String (spec.id).startsWith ("arp") || juce::String (spec.id) == "volume")
            {
                EXPECT_EQ (values[spec.id], spec.defaultValue) << preset.name << " " << spec.id;
            }
        }
    }
}
