#include "AppSettingsFile.h"

#include "files/BoundedXml.h"
#include "files/XmlCheck.h"

namespace AppSettingsFile
{
namespace
{
const BoundedXml::Limits limits { "a settings file", maxBytes, maxNesting };

// The framework keeps a setting that is XML (the audio setup) either as elements or as escaped text in
// a value, and parses that text again when asked for it: it must pass the same check as the file.
juce::String problemIn (const juce::XmlElement& properties)
{
    for (const auto* value : properties.getChildIterator())
        if (const auto text = value->getStringAttribute ("val"); text.trimStart().startsWithChar ('<'))
            if (const auto problem = XmlCheck::problemIn (text, maxNesting, limits.kind); problem.isNotEmpty())
                return problem;
    return {};
}
} // namespace

juce::String setAsideIfUnreadable (const juce::File& settings)
{
    if (! settings.exists())
        return {};
    const auto read = BoundedXml::read (settings, limits);
    const auto problem = read.xml != nullptr ? problemIn (*read.xml) : read.error;
    if (problem.isEmpty())
        return {};

    const auto aside = settings.getSiblingFile (settings.getFileName() + ".damaged");
    aside.deleteRecursively();
    const auto moved = settings.moveFileTo (aside);
    return "The settings file " + settings.getFullPathName() + " was " + (moved ? "set aside as " + aside.getFileName() : "not read")
         + ": " + problem;
}
} // namespace AppSettingsFile
