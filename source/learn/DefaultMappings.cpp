#include "DefaultMappings.h"

#include "files/BoundedXml.h"
#include "files/UserFolders.h"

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
    const auto read = BoundedXml::read (file(), { "a mappings file", 64 * 1024, 1 });
    if (read.xml == nullptr || ! read.xml->hasTagName (rootTag))
        return {};
    return CcMapping::fromText (read.xml->getStringAttribute (listAttribute), knownIds);
}

juce::String save (const std::vector<CcMapping>& mappings)
{
    juce::XmlElement root (rootTag);
    root.setAttribute (listAttribute, CcMapping::toText (mappings));
    return BoundedXml::write (root, file());
}
} // namespace DefaultMappings
