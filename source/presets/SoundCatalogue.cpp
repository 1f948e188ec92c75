#include "SoundCatalogue.h"

namespace SoundCatalogue
{
std::vector<Sound> gather (const std::vector<Presets::Preset>& factory, const PresetLibrary& library)
{
    std::vector<Sound> sounds;
    for (size_t i = 0; i < factory.size(); ++i)
        sounds.push_back ({ factory[i].name, factory[i].category, factory[i].author, (int) i, {} });

    for (const auto& name : library.names())
    {
        const auto read = library.load (name);
        if (read.preset.has_value())
            sounds.push_back ({ name, read.preset->category, read.preset->author, -1, {} });
        else
            sounds.push_back ({ name, {}, {}, -1, read.error });
    }
    return sounds;
}
} // namespace SoundCatalogue
