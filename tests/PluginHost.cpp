#include "PluginHost.h"

#include <algorithm>

namespace PluginHost
{
namespace
{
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
        if (description == nullptr)
            return nullptr;

        juce::String error;
        return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    }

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
    return instantiate (format, describe().get(), sampleRate, blockSize);
}

juce::File lv2Bundle()
{
    return juce::File (NIMBO_LV2_BUNDLE);
}

juce::File installLv2()
{
    const auto installed = juce::File ("~/.lv2").getChildFile (lv2Bundle().getFileName());
    if (! sameFiles (lv2Bundle(), installed))
    {
        installed.deleteRecursively();
        lv2Bundle().copyDirectoryTo (installed);
    }
    return sameFiles (lv2Bundle(), installed) ? installed : juce::File();
}

std::unique_ptr<juce::PluginDescription> describeLv2()
{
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
} // namespace PluginHost
