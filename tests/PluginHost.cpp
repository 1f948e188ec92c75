#include "PluginHost.h"

#include "NimboProcessor.h"

#include <gtest/gtest.h>

namespace PluginHost
{
juce::File bundle()
{
    return juce::File (NIMBO_VST3_BUNDLE);
}

std::unique_ptr<juce::PluginDescription> describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());
    if (found.isEmpty())
        return nullptr;
    return std::make_unique<juce::PluginDescription> (*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
{
    const auto description = describe();
    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}

void setParameter (juce::AudioProcessor& plugin, const juce::String& id, float plainValue)
{
    // The host lists the parameters in the instrument's own order; the instrument knows each range.
    NimboProcessor reference;
    const auto& parameters = reference.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]); ranged->getParameterID() == id)
        {
            plugin.getParameters()[index]->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
            return;
        }
    }
    ADD_FAILURE() << "no parameter " << id;
}

juce::AudioBuffer<float> render (juce::AudioProcessor& plugin, int numSamples, int blockSize, const juce::MidiBuffer& events)
{
    const auto channels = plugin.getTotalNumOutputChannels();
    juce::AudioBuffer<float> out (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);
        block.setSize (channels, length, false, false, true);
        juce::MidiBuffer midi;
        midi.addEvents (events, start, length, -start);
        plugin.processBlock (block, midi);
        for (int c = 0; c < channels; ++c)
            out.copyFrom (c, start, block, c, 0, length);
    }
    return out;
}
} // namespace PluginHost
