#pragma once

#include "HostStateBlocks.h"
#include "NimboProcessor.h"
#include "state/InstanceSettings.h"
#include "state/StateFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// Helpers for tests that save, damage and restore the instrument's state.
namespace StateHarness
{
inline juce::RangedAudioParameter& parameter (juce::AudioProcessor& processor, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}

// The plain values of every parameter, in host order.
inline std::vector<float> plainValues (NimboProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < Params::count; ++i)
        values.push_back (processor.apvts.getRawParameterValue (parameter (processor, i).getParameterID())->load());
    return values;
}

// Every parameter at its own default, what a host's reset gives. A fresh instance plays program 0
// instead; states saved by earlier builds and the reference renders start from these values.
inline void setToDefaults (juce::AudioProcessor& processor)
{
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (p->getDefaultValue());
}

inline float plainValue (NimboProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

inline void setPlainValue (NimboProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// The plug-in's own values as a host would save them now.
using HostStateBlocks::savedPlainValues;

// The host's index of a parameter: hosts list them in the instrument's own order.
inline int indexOf (const char* id)
{
    NimboProcessor reference;
    for (int i = 0; i < Params::count; ++i)
        if (parameter (reference, i).getParameterID() == id)
            return i;
    return -1;
}

inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The tree this build saves after restoring a tree of an earlier format: today's format mark, and the
// parameters added since at their defaults after the others, where the state reader adds them.
inline juce::ValueTree asThisBuildSavesIt (const juce::ValueTree& earlierTree)
{
    auto tree = earlierTree.createCopy();
    tree.setProperty (StateFormat::versionProperty, StateFormat::currentVersion (Params::table()), nullptr);
    for (const auto& spec : Params::table())
        if (! earlierTree.getChildWithProperty ("id", spec.id).isValid())
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", spec.id }, { "value", spec.defaultValue } }), nullptr);
    return tree;
}

inline juce::MemoryBlock asThisBuildSavesIt (const juce::MemoryBlock& earlierBlock)
{
    juce::MemoryOutputStream stream;
    asThisBuildSavesIt (juce::ValueTree::readFromData (earlierBlock.getData(), earlierBlock.getSize())).writeToStream (stream);
    return stream.getMemoryBlock();
}

inline juce::MemoryBlock toBlock (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream (stream);
    return stream.getMemoryBlock();
}

// Every value finite and inside its parameter's range, both as the audio thread reads it and as the
// host reads its 0 to 1 proportion.
inline void expectAllFiniteAndInRange (NimboProcessor& processor, const std::string& context)
{
    for (int i = 0; i < Params::count; ++i)
    {
        auto& p = parameter (processor, i);
        const auto range = p.getNormalisableRange();
        const auto plain = processor.apvts.getRawParameterValue (p.getParameterID())->load();
        const auto proportion = p.getValue();
        EXPECT_TRUE (std::isfinite (plain) && plain >= range.start && plain <= range.end)
            << context << ": " << p.getParameterID() << " = " << plain;
        EXPECT_TRUE (std::isfinite (proportion) && proportion >= 0.0f && proportion <= 1.0f)
            << context << ": " << p.getParameterID() << " proportion " << proportion;
    }
}

// The instrument's own block with its settings changed, as its editor leaves them. Whatever a wrapper
// keeps after the tree is kept.
inline juce::MemoryBlock withSettings (const juce::MemoryBlock& block, const std::function<void (InstanceSettings&)>& change)
{
    juce::MemoryInputStream in (block, false);
    auto tree = juce::ValueTree::readFromStream (in);
    auto settings = InstanceSettings::readFrom (tree);
    change (settings);
    settings.writeTo (tree);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    out.write (static_cast<const char*> (block.getData()) + in.getPosition(), block.getSize() - (size_t) in.getPosition());
    return out.getMemoryBlock();
}

inline juce::MemoryBlock withHighQuality (const juce::MemoryBlock& block)
{
    return withSettings (block, [] (InstanceSettings& settings) { settings.quality = InstanceSettings::Quality::high; });
}

inline juce::String savedQuality (const juce::MemoryBlock& block)
{
    return juce::ValueTree::readFromData (block.getData(), block.getSize())["quality"].toString();
}
} // namespace StateHarness
