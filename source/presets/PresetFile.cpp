/*
 * Reads and writes presets as XML, with one PARAM child per parameter. read and parse both go
 * through BoundedXml's limits and then fromXml, which checks the root tag and the format version
 * and then collects values for the ids the table knows. write stores the version, name, category,
 * author and every value. safeName turns a display name into one usable as a file name.
 */
#include "PresetFile.h"

#include "files/BoundedXml.h"
#include "files/StrictNumber.h"

#include <charconv>
#include <cmath>
#include <set>

namespace PresetFile
{
namespace
{
const juce::String rootTag { "NIMBO_PRESET" };
const juce::String paramTag { "PARAM" };

const BoundedXml::Limits limits { "a preset", maxFileBytes, maxNesting };

ReadResult refuse (const juce::String& why) { return { std::nullopt, why }; }

// to_chars with no format gives the shortest text that reads back as the same float, so 0.1f is
// written as "0.1" rather than "0.100000001". The 32-character buffer holds any float.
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

ReadResult fromXml (BoundedXml::Result read, const std::vector<Params::Spec>& table)
{
    if (read.xml == nullptr)
        return refuse (read.error);
    const auto& xml = read.xml;
    if (! xml->hasTagName (rootTag))
        return refuse ("the file is not a NIMBO preset");

    const auto versionText = xml->getStringAttribute ("version").trim();
    const auto version = StrictNumber::read (versionText);
    // The version must be a whole number of at least 1, so "1.5", "0" or a missing version refuses
    // the file.
    if (! version.has_value() || *version < 1.0f || *version != std::floor (*version))
        return refuse ("the file is damaged (no format version)");
    // The quoted version is cut to 12 characters, so a long attribute cannot swell the message.
    if (*version > (float) formatVersion)
        return refuse ("the preset was saved by a newer NIMBO (format " + versionText.substring (0, 12) + ")");

    Presets::Preset preset;
    preset.name = xml->getStringAttribute ("name");
    // Version 1 files carry no category or author, so both stay empty.
    if (*version >= 2.0f)
    {
        // A category this build does not offer reads as none rather than refusing the sound.
        preset.category = Presets::categoryNamed (xml->getStringAttribute ("category"));
        preset.author = xml->getStringAttribute ("author").trim().substring (0, maxNameLength);
    }
    // A repeated id refuses the whole file, even when the table does not know that id, because
    // this check comes before known.
    std::set<juce::String> seen;
    for (const auto* param : xml->getChildWithTagNameIterator (paramTag))
    {
        const auto id = param->getStringAttribute ("id");
        if (! seen.insert (id).second)
            return refuse ("the file is damaged (\"" + id + "\" is given twice)");
        // Ids the table does not know are skipped silently, so files with unknown parameters still
        // load.
        if (! known (table, id))
            continue;
        // A value StrictNumber rejects leaves that parameter out rather than refusing the file.
        if (const auto value = StrictNumber::read (param->getStringAttribute ("value")))
            preset.values.emplace_back (id, *value);
    }
    return { std::move (preset), {} };
}
} // namespace

ReadResult read (const juce::File& file, const std::vector<Params::Spec>& table)
{
    return fromXml (BoundedXml::read (file, limits), table);
}

ReadResult parse (const juce::String& text, const std::vector<Params::Spec>& table)
{
    return fromXml (BoundedXml::parse (text, limits), table);
}

juce::String write (const Presets::Preset& preset, const juce::File& file)
{
    juce::XmlElement root (rootTag);
    root.setAttribute ("version", formatVersion);
    root.setAttribute ("name", preset.name);
    root.setAttribute ("category", preset.category);
    root.setAttribute ("author", preset.author);
    for (const auto& [id, value] : preset.values)
    {
        auto* param = root.createNewChildElement (paramTag);
        param->setAttribute ("id", id);
        param->setAttribute ("value", juce::String (shortest (value)));
    }
    return BoundedXml::write (root, file);
}

juce::String safeName (const juce::String& name)
{
    juce::String safe;
    for (auto c : name)
        safe << (juce::String ("/\\:*?\"<>|").containsChar (c) || c < 32 || c == 127 ? juce::juce_wchar ('-') : c);

    safe = safe.trim();
    // Leading dots and spaces are removed, so "..x" becomes "x", and a name made only of dots
    // gives an empty result.
    while (safe.startsWithChar ('.') || safe.startsWithChar (' '))
        safe = safe.substring (1);
    // The trim after cutting to maxNameLength drops a space the cut may leave at the end.
    return safe.substring (0, maxNameLength).trimEnd();
}
} // namespace PresetFile
