#include "DefaultMappings.h"

#include "files/BoundedXml.h"
#include "files/UserFolders.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace
{
const juce::String rootTag { "MIDI_MAPPINGS" };
const juce::Identifier listAttribute { "list" };
} // namespace

namespace DefaultMappings
{
juce::File file()
{
    return UserFolders::config().getChildFile ("MidiMappings.xml");
}

std::vector<CcMapping> load (const juce::StringArray& knownIds)
{
    // 128 controllers on 17 channels at most, each a short entry.
    if (! file().exists())
        return {};
    const auto read = BoundedXml::read (file(), { "a mappings file", 64 * 1024, 1 });
    if (read.xml == nullptr || ! read.xml->hasTagName (rootTag))
    {
        // The instance starts all the same. A host may make several processors for one instance (a
        // VST3 host's component and controller), so the same line is said once in a process.
        const auto line = "NIMBO: no default controller mappings from " + file().getFullPathName() + ": "
                        + (read.xml == nullptr ? read.error : "the file is not a NIMBO mappings file");
        static std::mutex saying;
        static juce::String said;
        const std::scoped_lock lock (saying);
        if (std::exchange (said, line) != line)
            std::cerr << line << std::endl;
        return {};
    }
    return CcMapping::fromText (read.xml->getStringAttribute (listAttribute), knownIds);
}

juce::String save (const std::vector<CcMapping>& mappings)
{
    juce::XmlElement root (rootTag);
    root.setAttribute (listAttribute, CcMapping::toText (mappings));
    return BoundedXml::write (root, file());
}
} // namespace DefaultMappings
