#include "PresetFile.h"

#include "XmlNesting.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace PresetFile
{
namespace
{
const juce::String rootTag { "NIMBO_PRESET" };
const juce::String paramTag { "PARAM" };

ReadResult refuse (const juce::String& why) { return { std::nullopt, why }; }

// strtof, so "nan" and "inf" are read as what they say, text that is no number is noticed, and the
// shortest text of a float reads back as that very float.
std::optional<float> number (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtof (utf8.c_str(), &end);
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || std::isnan (value))
        return std::nullopt;
    return value;
}

std::string shortest (float value)
{
    char text[32];
    const auto written = std::to_chars (text, text + sizeof (text), value);
    return { text, written.ptr };
}

bool known (const std::vector<Params::Spec>& table, const juce::String& id)
{
    for (const auto& spec : table)
        if (id == spec.id)
            return true;
    return false;
}
} // namespace

ReadResult read (const juce::File& file, const std::vector<Params::Spec>& table)
{
    if (! file.existsAsFile())
        return refuse ("the file does not exist");
    if (file.getSize() > maxFileBytes)
        return refuse ("the file is too large to be a preset");
    return parse (file.loadFileAsString(), table);
}

ReadResult parse (const juce::String& text, const std::vector<Params::Spec>& table)
{
    if (text.trim().isEmpty())
        return refuse ("the file is empty");

    switch (XmlNesting::hazardIn (text, maxNesting))
    {
        case XmlNesting::Hazard::tooDeep: return refuse ("the file is damaged (its elements are nested too deeply)");
        case XmlNesting::Hazard::instructionInsideElement:
            return refuse ("the file is damaged (a processing instruction inside an element)");
        case XmlNesting::Hazard::none: break;
    }
    const auto xml = juce::parseXML (text);
    if (xml == nullptr)
        return refuse ("the file is damaged or not a preset (no readable XML)");
    if (! xml->hasTagName (rootTag))
        return refuse ("the file is not a NIMBO preset");

    const auto versionText = xml->getStringAttribute ("version").trim();
    const auto version = number (versionText);
    if (! version.has_value() || *version < 1.0f || *version != std::floor (*version))
        return refuse ("the file is damaged (no format version)");
    if (*version > (float) formatVersion)
        return refuse ("the preset was saved by a newer NIMBO (format " + versionText.substring (0, 12) + ")");

    Presets::Preset preset;
    preset.name = xml->getStringAttribute ("name");
    std::set<juce::String> seen;
    for (const auto* param : xml->getChildWithTagNameIterator (paramTag))
    {
        const auto id = param->getStringAttribute ("id");
        if (! seen.insert (id).second)
            return refuse ("the file is damaged (\"" + id + "\" is given twice)");
        if (! known (table, id))
            continue;
        if (const auto value = number (param->getStringAttribute ("value")))
            preset.values.emplace_back (id, *value);
    }
    return { std::move (preset), {} };
}

juce::String write (const Presets::Preset& preset, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("version", formatVersion);
    root.setAttribute ("name", preset.name);
    for (const auto& [id, value] : preset.values)
    {
        auto* param = root.createNewChildElement (paramTag);
        param->setAttribute ("id", id);
        param->setAttribute ("value", juce::String (shortest (value)));
    }

    if (! file.getParentDirectory().createDirectory())
        return "cannot create the folder " + file.getParentDirectory().getFullPathName();

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    if (! root.writeTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
        return "cannot write " + file.getFullPathName() + " (is the folder read-only?)";
    return {};
}

juce::String safeName (const juce::String& name)
{
    juce::String safe;
    for (auto c : name)
        safe << (juce::String ("/\\:*?\"<>|").containsChar (c) || c < 32 || c == 127 ? juce::juce_wchar ('-') : c);

    safe = safe.trim();
    while (safe.startsWithChar ('.') || safe.startsWithChar (' '))
        safe = safe.substring (1);
    return safe.substring (0, maxNameLength).trimEnd();
}
} // namespace PresetFile
