/*
 * Loads the bundles this build produced through the framework's VST3 and LV2 hosting and drives
 * them as a host would. describe and load take the first plug-in type found in the VST3 bundle and
 * create an instance of it. The LV2 path first copies the bundle into ~/.lv2 with installLv2, and
 * only then asks the LV2 format for lv2Uri. setParameter turns plain values into the hosted
 * parameters' 0 to 1 values using a fresh NimboProcessor's ranges, and render feeds the plug-in
 * block by block with each block's MIDI moved to block-relative times.
 */
#include "PluginHost.h"

#include "NimboProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace PluginHost
{
namespace
{
    // Returns a copy of the first description the format finds, or null when it finds none; the
    // OwnedArray deletes its own entries on return, hence the copy.
    std::unique_ptr<juce::PluginDescription> firstType (juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, fileOrIdentifier);
        if (found.isEmpty())
            return nullptr;
        return std::make_unique<juce::PluginDescription> (*found[0]);
    }

    std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                            const juce::PluginDescription* description,
                                                            double sampleRate, int blockSize)
    {
        // A null description, from a search that found nothing, gives a null instance; the
        // format's error text is dropped.
        if (description == nullptr)
            return nullptr;

        juce::String error;
        return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    }

    // True only when a holds at least one file directly inside it, and b holds as many and each
    // matches by name and content; subfolders are not compared.
    bool sameFiles (const juce::File& a, const juce::File& b)
    {
        const auto files = a.findChildFiles (juce::File::findFiles, false);
        if (files.isEmpty() || b.findChildFiles (juce::File::findFiles, false).size() != files.size())
            return false;

        return std::all_of (files.begin(), files.end(), [&b] (const juce::File& f)
                            { return f.hasIdenticalContentTo (b.getChildFile (f.getFileName())); });
    }
} // namespace

juce::File bundle()
{
    return juce::File (NIMBO_VST3_BUNDLE);
}

std::unique_ptr<juce::PluginDescription> describe()
{
    juce::VST3PluginFormat format;
    return firstType (format, bundle().getFullPathName());
}

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    // The temporary from describe() lives to the end of this full expression, so the pointer stays
    // valid while the instance is created.
    return instantiate (format, describe().get(), sampleRate, blockSize);
}

juce::File lv2Bundle()
{
    return juce::File (NIMBO_LV2_BUNDLE);
}

juce::File installLv2()
{
    const auto installed = juce::File ("~/.lv2").getChildFile (lv2Bundle().getFileName());
    // Copies only when the installed copy differs, deleting it first so no file from an older copy
    // is left beside the new ones.
    if (! sameFiles (lv2Bundle(), installed))
    {
        installed.deleteRecursively();
        lv2Bundle().copyDirectoryTo (installed);
    }
    // Comparing again after the copy turns a failed copy into an empty File, which describeLv2
    // takes as nothing to load.
    return sameFiles (lv2Bundle(), installed) ? installed : juce::File();
}

std::unique_ptr<juce::PluginDescription> describeLv2()
{
    // With no installed bundle the LV2 format is never asked, and loadLv2 then gets a null
    // instance.
    if (installLv2() == juce::File())
        return nullptr;

    juce::LV2PluginFormat format;
    return firstType (format, lv2Uri);
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2 (double sampleRate, int blockSize)
{
    const auto description = describeLv2();
    juce::LV2PluginFormat format;
    return instantiate (format, description.get(), sampleRate, blockSize);
}

void setParameter (juce::AudioProcessor& plugin, const juce::String& id, float plainValue)
{
    // The instrument knows each range; the host finds the parameter by its name, as an LV2 host lists
    // them in an order of its own.
    NimboProcessor reference;
    // The fresh processor serves only for its IDs and ranges; the match with a hosted parameter
    // goes by display name, cut to 100 characters.
    for (auto* parameter : reference.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ranged->getParameterID() != id)
            continue;
        for (auto* hosted : plugin.getParameters())
        {
            if (hosted->getName (100) != ranged->getName (100))
                continue;
            // The framework's LV2 hosting spreads the plain range evenly over 0 to 1, without its skew.
            const auto& range = ranged->getNormalisableRange();
            auto* instance = dynamic_cast<juce::AudioPluginInstance*> (&plugin);
            // For a range of 20 to 20000, a plain 3000 is sent to an LV2 instance as 2980 / 19980,
            // about 0.149; any other format gets the skewed value from convertTo0to1.
            hosted->setValueNotifyingHost (instance != nullptr && instance->getPluginDescription().pluginFormatName == "LV2"
                                               ? (plainValue - range.start) / (range.end - range.start)
                                               : ranged->convertTo0to1 (plainValue));
            return;
        }
    }
    // Reached when no ranged parameter has this ID or the hosted plug-in lists none by its name;
    // the test goes on with nothing set.
    ADD_FAILURE() << "no parameter " << id;
}

juce::AudioBuffer<float> render (juce::AudioProcessor& plugin, int numSamples, int blockSize, const juce::MidiBuffer& events)
{
    const auto channels = plugin.getTotalNumOutputChannels();
    juce::AudioBuffer<float> out (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // The last block can be shorter: 1000 samples in blocks of 512 give 512, then 488.
        const auto length = std::min (blockSize, numSamples - start);
        // Keeping the allocation means resizing for a short last block allocates nothing.
        block.setSize (channels, length, false, false, true);
        juce::MidiBuffer midi;
        // Takes the events in this block's span and shifts them by -start: an event at sample 600
        // lands at 88 in the second block of 512.
        midi.addEvents (events, start, length, -start);
        plugin.processBlock (block, midi);
        for (int c = 0; c < channels; ++c)
            out.copyFrom (c, start, block, c, 0, length);
    }
    return out;
}
} // namespace PluginHost
