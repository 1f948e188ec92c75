#include "SoundCatalogue.h"

#include <map>

namespace SoundCatalogue
{
namespace
{
struct Remembered
{
    juce::Time modified;
    juce::int64 size;
    Sound sound;
};

// A user file is read again only when it changed: opening the browser on thousands of presets then
// costs a look at each file rather than a parse. Message thread only, as the catalogue is.
Sound userSound (const PresetLibrary& library, const juce::String& name, std::map<juce::String, Remembered>& seen)
{
    const auto file = library.fileFor (name);
    const auto modified = file.getLastModificationTime();
    const auto size = file.getSize();
    if (const auto found = seen.find (file.getFullPathName());
        found != seen.end() && found->second.modified == modified && found->second.size == size)
        return found->second.sound;

    const auto read = library.load (name);
    Sound sound { name, {}, {}, -1, read.error };
    if (read.preset.has_value())
        sound = { name, read.preset->category, read.preset->author, -1, {} };
    seen[file.getFullPathName()] = { modified, size, sound };
    return sound;
}
} // namespace

std::vector<Sound> gather (const std::vector<Presets::Preset>& factory, const PresetLibrary& library)
{
    static std::map<juce::String, Remembered> seen;

    std::vector<Sound> sounds;
    for (size_t i = 0; i < factory.size(); ++i)
        sounds.push_back ({ factory[i].name, factory[i].category, factory[i].author, (int) i, {} });
    for (const auto& name : library.names())
        sounds.push_back (userSound (library, name, seen));
    return sounds;
}
} // namespace SoundCatalogue
