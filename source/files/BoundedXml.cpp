#include "BoundedXml.h"

#include "FileGate.h"
#include "XmlCheck.h"

namespace BoundedXml
{
Result read (const juce::File& file, Limits limits)
{
    const auto read = FileGate::read (file, limits.maxBytes, "the file is too large to be " + limits.kind);
    if (read.error.isNotEmpty())
        return { nullptr, read.error };
    return parse (juce::String::createStringFromData (read.bytes.getData(), (int) read.bytes.getSize()), limits);
}

Result parse (const juce::String& text, const Limits& limits)
{
    if (text.trim().isEmpty())
        return { nullptr, "the file is empty" };
    if (const auto problem = XmlCheck::problemIn (text, limits.maxLevels, limits.kind); problem.isNotEmpty())
        return { nullptr, problem };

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
