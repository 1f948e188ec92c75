#include "TuningLibrary.h"

#include "TuningFile.h"
#include "presets/PresetLibrary.h"
#include "syn/tuning/ScalaScale.h"

#include <algorithm>
#include <utility>

namespace TuningLibrary
{
juce::File userFolder()
{
    return PresetLibrary::defaultFolder().getSiblingFile ("Tunings");
}

juce::Array<juce::File> systemFolders()
{
    auto dirs = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", {});
    if (dirs.trim().isEmpty())
        dirs = "/usr/local/share:/usr/share";
    juce::Array<juce::File> folders;
    for (const auto& dir : juce::StringArray::fromTokens (dirs, ":", ""))
        if (juce::File::isAbsolutePath (dir)) // the XDG rules ignore a relative path
            folders.addIfNotAlreadyThere (juce::File (dir).getChildFile ("LUM/NIMBO/Tunings"));
    return folders;
}

Listing::Listing (Reader reader) : readScale (std::move (reader)) {}

juce::String Listing::readScaleText (const juce::File& file)
{
    return TuningFile::readText (file).text;
}

juce::String Listing::scaleTitle (const juce::DirectoryEntry& found, std::map<juce::String, Seen>& nowSeen)
{
    const auto path = found.getFile().getFullPathName();
    auto& now = nowSeen[path];
    now.modified = found.getModificationTime();
    now.bytes = found.getFileSize();
    if (const auto before = seen.find (path);
        before != seen.end() && before->second.modified == now.modified && before->second.bytes == now.bytes)
        now.title = before->second.title;
    else if (const auto parsed = lum::syn::ScalaScale::parse (readScale (found.getFile())); parsed.scale.has_value())
        now.title = parsed.scale->description;
    return now.title;
}

std::vector<Entry> Listing::entries()
{
    auto folders = systemFolders();
    folders.insert (0, userFolder());

    std::map<juce::String, Seen> nowSeen;
    std::vector<Entry> entries;
    for (const auto& folder : folders)
    {
        const auto first = entries.size();
        for (const auto& found : juce::RangedDirectoryIterator (folder, false, "*.scl;*.kbm", juce::File::findFiles))
        {
            const auto file = found.getFile();
            if (found.isHidden())
                continue;
            Entry entry { file, file.getFileNameWithoutExtension(), file.hasFileExtension ("scl") };
            if (const auto title = entry.isScale ? scaleTitle (found, nowSeen) : juce::String(); title.isNotEmpty())
                entry.title = title;
            entries.push_back (entry);
        }
        std::sort (entries.begin() + (long) first, entries.end(),
                   [] (const Entry& a, const Entry& b) { return a.title.compareNatural (b.title) < 0; });
    }
    // Files gone since are forgotten.
    seen = std::move (nowSeen);
    return entries;
}
} // namespace TuningLibrary
