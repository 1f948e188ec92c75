#pragma once

#include "NimboProcessor.h"

#include <vector>

// The state blocks hosts keep for the instrument, read and handed back as the hosts do.
namespace HostStateBlocks
{
// The instrument's plain values in a saved tree, in host order.
inline std::vector<float> valuesOf (const juce::ValueTree& tree)
{
    NimboProcessor reference;
    std::vector<float> values;
    for (auto* parameter : reference.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
        values.push_back ((float) tree.getChildWithProperty ("id", id)["value"]);
    }
    return values;
}

// The block a VST3 host keeps for the instrument: its "IComponent" state, our own bytes followed by the
// framework's private trailer.
inline juce::MemoryBlock componentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    const auto hostState = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    juce::MemoryBlock component;
    if (hostState != nullptr && hostState->getChildByName ("IComponent") != nullptr)
        component.fromBase64Encoding (hostState->getChildByName ("IComponent")->getAllSubText());
    return component;
}

// Hands the instrument a component block, as a VST3 host reopening a project does.
inline void restoreComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& component)
{
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (hostState, block);
    plugin.setStateInformation (block.getData(), (int) block.getSize());
}

// What a VST3 host would save now: the plug-in's own values. The framework's host does not refresh
// its cached parameter values when the plug-in changes them itself (a program change), so the saved
// block is where a host sees what the instrument really holds.
inline std::vector<float> savedPlainValues (juce::AudioPluginInstance& plugin)
{
    const auto component = componentState (plugin);
    if (component.isEmpty())
        return {};
    return valuesOf (juce::ValueTree::readFromData (component.getData(), component.getSize()));
}

// An empty text when every value is finite and inside its parameter's range, else what is not.
inline juce::String outOfRange (const std::vector<float>& values)
{
    NimboProcessor reference;
    if (values.size() != (size_t) reference.getParameters().size())
        return "no saved values";
    for (size_t i = 0; i < values.size(); ++i)
    {
        auto& parameter = dynamic_cast<juce::RangedAudioParameter&> (*reference.getParameters()[(int) i]);
        const auto range = parameter.getNormalisableRange();
        if (! (std::isfinite (values[i]) && values[i] >= range.start && values[i] <= range.end))
            return parameter.getParameterID() + " = " + juce::String (values[i]);
    }
    return {};
}
} // namespace HostStateBlocks
