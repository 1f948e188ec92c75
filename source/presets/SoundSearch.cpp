#include "SoundSearch.h"

#include <algorithm>

namespace SoundSearch
{
namespace
{
// The base letter of each accented letter of Latin-1 and Latin Extended-A, capitals and small alike;
// '\0' where the character is kept as it is.
constexpr char latin1[] = "aaaaaaaceeeeiiii" "dnooooo\0ouuuuy\0s" "aaaaaaaceeeeiiii" "dnooooo\0ouuuuy\0y";
constexpr char extendedA[] = "aaaaaaccccccccdd" "ddeeeeeeeeeegggg" "gggghhhhiiiiiiii" "iiiijjkkklllllll"
                             "lllnnnnnnnnnoooo" "oooorrrrrrssssss" "ssttttttuuuuuuuu" "uuuuwwyyyzzzzzzs";
static_assert (sizeof (latin1) == 0x40 + 1 && sizeof (extendedA) == 0x80 + 1);

juce::juce_wchar baseLetter (juce::juce_wchar c)
{
    const auto from = [c] (const char* table, juce::juce_wchar first) -> juce::juce_wchar
    { return table[c - first] != '\0' ? (juce::juce_wchar) table[c - first] : c; };

    if (c >= 0xc0 && c <= 0xff)
        return from (latin1, 0xc0);
    if (c >= 0x100 && c <= 0x17f)
        return from (extendedA, 0x100);
    return juce::CharacterFunctions::toLowerCase (c);
}

bool matches (const SoundCatalogue::Sound& sound, const Filter& filter, const juce::StringArray& words)
{
    if (filter.category.isNotEmpty() && sound.category != filter.category)
        return false;
    const auto haystack = fold (sound.name + " " + sound.category + " " + sound.author);
    return std::all_of (words.begin(), words.end(), [&haystack] (const auto& word) { return haystack.contains (word); });
}
} // namespace

juce::String fold (const juce::String& text)
{
    juce::String folded;
    folded.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto c : text)
        folded << baseLetter (c);
    return folded;
}

std::vector<size_t> order (const std::vector<SoundCatalogue::Sound>& sounds, const Filter& filter,
                           const std::set<juce::String>& favourites)
{
    const auto words = juce::StringArray::fromTokens (fold (filter.text), true);
    std::vector<size_t> shown;
    for (size_t i = 0; i < sounds.size(); ++i)
        if (matches (sounds[i], filter, words))
            shown.push_back (i);

    if (filter.favouritesFirst)
        std::stable_partition (shown.begin(), shown.end(),
                               [&] (size_t i) { return favourites.count (sounds[i].key()) > 0; });
    return shown;
}

std::optional<size_t> step (const std::vector<SoundCatalogue::Sound>& sounds, const std::vector<size_t>& shown,
                            std::optional<size_t> current, int direction)
{
    const auto count = (int) shown.size();
    if (count == 0)
        return std::nullopt;

    const auto at = current.has_value() ? (int) (std::find (shown.begin(), shown.end(), *current) - shown.begin()) : count;
    // Not shown: the first step forward lands on the first sound, backward on the last.
    auto position = at < count ? at : (direction > 0 ? -1 : count);
    for (int tried = 0; tried < count; ++tried)
    {
        position = ((position + direction) % count + count) % count;
        if (sounds[shown[(size_t) position]].canLoad())
            return shown[(size_t) position];
    }
    return std::nullopt;
}
} // namespace SoundSearch
