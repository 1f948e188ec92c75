#include "TuningLibrary.h"

#include "TuningFile.h"
#include "presets/PresetLibrary.h"
#include "syn/tuning/ScalaScale.h"

#include <algorithm>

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

std::vector<Entry> list()
{
    auto folders = systemFolders();
    folders.insert (0, userFolder());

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
            const auto read = lum::syn::ScalaScale::parse (entry.isScale ? TuningFile::readText (file).text : juce::String());
            if (read.scale.has_value() && read.scale->description.isNotEmpty())
                entry.title = read.scale->description;
            entries.push_back (entry);
        }
        std::sort (entries.begin() + (long) first, entries.end(),
                   [] (const Entry& a, const Entry& b) { return a.title.compareNatural (b.title) < 0; });
    }
    return entries;
}
} // namespace TuningLibrary
