#include "PresetLibrary.h"

#include "files/UserFolders.h"
#include "params/ParamTable.h"

juce::File PresetLibrary::defaultFolder()
{
    return UserFolders::data().getChildFile ("Presets");
}

PresetLibrary::PresetLibrary (juce::File folderToUse) : root (std::move (folderToUse)) {}

juce::StringArray PresetLibrary::names() const
{
    juce::StringArray found;
    for (const auto& entry : juce::RangedDirectoryIterator (root, false, juce::String ("*") + PresetFile::extension,
                                                           juce::File::findFiles))
    {
        const auto name = entry.getFile().getFileNameWithoutExtension();
        // Hidden files are half-written saves or not ours.
        if (! name.startsWithChar ('.') && ! entry.isHidden())
            found.add (name);
    }
    found.sortNatural();
    return found;
}

juce::File PresetLibrary::fileFor (const juce::String& name) const
{
    return root.getChildFile (PresetFile::safeName (name) + PresetFile::extension);
}

bool PresetLibrary::contains (const juce::String& name) const
{
    return PresetFile::safeName (name).isNotEmpty() && fileFor (name).existsAsFile();
}

PresetFile::ReadResult PresetLibrary::load (const juce::String& name) const
{
    return PresetFile::read (fileFor (name), Params::table());
}

juce::String PresetLibrary::save (const juce::String& name, const Presets::Preset& preset) const
{
    const auto safe = PresetFile::safeName (name);
    if (safe.isEmpty())
        return "a preset needs a name";

    auto named = preset;
    named.name = safe;
    return PresetFile::write (named, fileFor (safe));
}

juce::String PresetLibrary::rename (const juce::String& from, const juce::String& to) const
{
    const auto safe = PresetFile::safeName (to);
    if (safe.isEmpty())
        return "a preset needs a name";

    auto loaded = load (from);
    if (! loaded.preset.has_value())
        return "cannot rename \"" + from + "\": " + loaded.error;

    // Written anew rather than moved, so the name inside the file follows.
    if (const auto error = save (safe, *loaded.preset); error.isNotEmpty())
        return error;
    if (fileFor (from) != fileFor (safe) && ! fileFor (from).deleteFile())
        return "cannot remove the old file " + fileFor (from).getFullPathName();
    return {};
}

juce::String PresetLibrary::remove (const juce::String& name) const
{
    if (! fileFor (name).deleteFile())
        return "cannot delete " + fileFor (name).getFullPathName() + " (is the folder read-only?)";
    return {};
}

void PresetLibrary::reveal() const
{
    root.createDirectory();
    root.startAsProcess();
}
