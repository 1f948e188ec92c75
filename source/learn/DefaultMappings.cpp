#include "DefaultMappings.h"

#include "files/BoundedXml.h"
#include "files/UserFolders.h"

#include <iostream>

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
        // Said once when an instance starts; the instance starts all the same.
        std::cerr << "NIMBO: no default controller mappings from " << file().getFullPathName() << ": "
                  << (read.xml == nullptr ? read.error : "the file is not a NIMBO mappings file") << std::endl;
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
