#include "BoundedXml.h"

#include "XmlNesting.h"

namespace BoundedXml
{
Result read (const juce::File& file, Limits limits)
{
    if (! file.existsAsFile())
        return { nullptr, "the file does not exist" };
    // Checked before reading: a file of any size would otherwise be held whole in memory.
    if (file.getSize() > limits.maxBytes)
        return { nullptr, "the file is too large to be " + limits.kind };
    return parse (file.loadFileAsString(), limits);
}

Result parse (const juce::String& text, const Limits& limits)
{
    if (text.trim().isEmpty())
        return { nullptr, "the file is empty" };

    switch (XmlNesting::hazardIn (text, limits.maxLevels))
    {
        case XmlNesting::Hazard::tooDeep: return { nullptr, "the file is damaged (its elements are nested too deeply)" };
        case XmlNesting::Hazard::instructionInsideElement:
            return { nullptr, "the file is damaged (a processing instruction inside an element)" };
        case XmlNesting::Hazard::none: break;
    }

    auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return { nullptr, "the file is damaged or not " + limits.kind + " (no readable XML)" };
    return { std::move (xml), {} };
}

juce::String write (const juce::XmlElement& xml, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return "cannot create the folder " + file.getParentDirectory().getFullPathName();

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    if (! xml.writeTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
        return "cannot write " + file.getFullPathName() + " (is the folder read-only?)";
    return {};
}
} // namespace BoundedXml
