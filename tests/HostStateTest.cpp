#include "AudioMeasure.h"
#include "PluginHost.h"
#include "StateHarness.h"

using namespace StateHarness;

namespace
{
std::vector<float> hostedProportions (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < 31; ++i)
        values.push_back (plugin.getParameters()[i]->getValue());
    return values;
}

// What the framework's VST3 host keeps of a plug-in: its component's block, in base64 in an XML element.
juce::XmlElement* componentElement (juce::XmlElement& hosted)
{
    return hosted.getChildByName ("IComponent");
}

juce::MemoryBlock componentBlock (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock saved, component;
    plugin.getStateInformation (saved);
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()))
        if (auto* element = componentElement (*xml))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

// A sawtooth held high up with drive: where the two qualities sound most apart.
juce::AudioBuffer<float> brightNote (juce::AudioPluginInstance& plugin)
{
    PluginHost::setParameter (plugin, "drive", 0.3f);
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

TEST (HostState, SelectingAProgramChangesExactlyWhatItLists)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);
    const auto before = savedPlainValues (*plugin);
    ASSERT_EQ (before.size(), 31u);

    plugin->setCurrentProgram (2);
    EXPECT_EQ (plugin->getCurrentProgram(), 2);

    auto expected = before;
    expected[(size_t) indexOf ("morph1")] = 0.3f;
    expected[(size_t) indexOf ("lfo2morph")] = 0.6f;
    expected[(size_t) indexOf ("lforate")] = 0.2f;
    expected[(size_t) indexOf ("unison")] = 4.0f;
    expected[(size_t) indexOf ("aatk")] = 0.8f;
    expected[(size_t) indexOf ("arel")] = 2.0f;

    const auto after = savedPlainValues (*plugin);
    ASSERT_EQ (after.size(), 31u);
    for (size_t i = 0; i < 31; ++i)
        EXPECT_NEAR (after[i], expected[i], 1.0e-4f) << i;
    EXPECT_FLOAT_EQ (after[(size_t) indexOf ("volume")], -9.0f);
    EXPECT_FLOAT_EQ (after[(size_t) indexOf ("cutoff")], 9000.0f);
}

TEST (HostState, SavedStateRestoresIntoAFreshInstance)
{
    NimboProcessor reference;
    auto source = PluginHost::load();
    ASSERT_NE (source, nullptr);

    // Proportions the parameters can hold exactly: steps, choices and the switch snap the rest.
    std::vector<float> proportions;
    for (int i = 0; i < 31; ++i)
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
    for (size_t i = 0; i < 31; ++i)
        EXPECT_NEAR (actual[i], proportions[i], 1.0e-5f) << i;
    EXPECT_EQ (restored->getCurrentProgram(), 0);
}

TEST (HostState, HighQualitySurvivesARoundTrip)
{
    auto source = PluginHost::load();
    ASSERT_NE (source, nullptr);
    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    auto* component = componentElement (*xml);
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock block;
    block.fromBase64Encoding (component->getAllSubText());
    component->deleteAllTextElements();
    component->addTextElement (withHighQuality (block).toBase64Encoding());
    juce::MemoryBlock high;
    juce::AudioProcessor::copyXmlToBinary (*xml, high);

    auto first = PluginHost::load();
    ASSERT_NE (first, nullptr);
    first->setStateInformation (high.getData(), (int) high.getSize());
    juce::MemoryBlock again;
    first->getStateInformation (again);
    auto restored = PluginHost::load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (again.getData(), (int) again.getSize());

    EXPECT_EQ (savedQuality (componentBlock (*restored)), "high");
    EXPECT_EQ (savedQuality (componentBlock (*source)), "");
    EXPECT_GT (AudioMeasure::largestDifference (brightNote (*restored), brightNote (*source)), 0.01f);
}
