#include "PresetHarness.h"
#include "presets/BrowserMemory.h"
#include "presets/FactorySounds.h"
#include "presets/SoundSearch.h"

#include <gtest/gtest.h>

// What the browser lists and steps through, and what it keeps for the user, without a window.
namespace
{
using SoundCatalogue::Sound;

std::vector<Sound> someSounds()
{
    return {
        { "Nimbo Lead", "Lead", "LUM Audio", 0, {} },
        { "Acid Nimbo", "Bass", "LUM Audio", 1, {} },
        { juce::String::fromUTF8 ("Crème Brûlée"), "Keys", juce::String::fromUTF8 ("Łukasz Żółć"), -1, {} },
        { "Broken", {}, {}, -1, "the file is damaged" },
        { "Night Bass", "Bass", "Ann", -1, {} },
    };
}

juce::StringArray names (const std::vector<Sound>& sounds, const std::vector<size_t>& order)
{
    juce::StringArray result;
    for (auto i : order)
        result.add (sounds[i].name);
    return result;
}
} // namespace

TEST (SoundSearch, FiltersByEveryWordInNameCategoryOrAuthorIgnoringCaseAndAccents)
{
    const auto sounds = someSounds();
    const std::set<juce::String> favourites { "user/Night Bass" };
    const auto creme = juce::String::fromUTF8 ("Crème Brûlée");
    const struct
    {
        SoundSearch::Filter filter;
        juce::StringArray expected;
    } cases[] = {
        { {}, { "Nimbo Lead", "Acid Nimbo", creme, "Broken", "Night Bass" } },
        { { {}, "nimbo", false }, { "Nimbo Lead", "Acid Nimbo" } },
        { { {}, "CREME brulee", false }, { creme } },
        { { {}, "lukasz zolc", false }, { creme } },               // the author, Polish letters folded
        { { {}, juce::String::fromUTF8 ("BRÛLÉE"), false }, { creme } }, // accents typed are folded too
        { { {}, "  bass   ann ", false }, { "Night Bass" } },
        { { "Bass", {}, false }, { "Acid Nimbo", "Night Bass" } },
        { { "Bass", {}, true }, { "Night Bass", "Acid Nimbo" } },
        { { "Pad", {}, false }, {} },
        { { {}, "lum", true }, { "Nimbo Lead", "Acid Nimbo" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (names (sounds, SoundSearch::order (sounds, c.filter, favourites)), c.expected)
            << c.filter.category << " / " << c.filter.text;

    EXPECT_EQ (SoundSearch::fold (juce::String::fromUTF8 ("ÀÉÎÕÜ àéîõü ÇçÑñ ŚŽĞ ß")), "aeiou aeiou ccnn szg s");
}

TEST (SoundSearch, StepsThroughTheShownOrderWrappingAndPassingOverWhatCannotLoad)
{
    const auto sounds = someSounds();
    const std::vector<size_t> shown { 4, 3, 1, 2 }; // Night Bass, Broken, Acid Nimbo, Crème Brûlée
    const struct
    {
        std::optional<size_t> current;
        int direction;
        std::optional<size_t> expected;
    } cases[] = {
        { 4, 1, 1 },            // over the broken file
        { 1, -1, 4 },
        { 2, 1, 4 },            // wraps at the end
        { 4, -1, 2 },           // and at the start
        { 0, 1, 4 },            // not shown: forward starts at the first
        { 0, -1, 2 },           // backward at the last
        { std::nullopt, 1, 4 }, // nothing loaded
    };
    for (const auto& c : cases)
        EXPECT_EQ (SoundSearch::step (sounds, shown, c.current, c.direction), c.expected)
            << (c.current ? (int) *c.current : -1) << " " << c.direction;

    EXPECT_EQ (SoundSearch::step (sounds, {}, 0, 1), std::nullopt);
    EXPECT_EQ (SoundSearch::step (sounds, { 3 }, std::nullopt, 1), std::nullopt);
}

TEST (BrowserMemory, KeepsFavouritesAndTheLastCategoryAndAuthorAcrossInstancesAndReadsADamagedFileAsNothing)
{
    ScopedPresetFolder folder;
    {
        BrowserMemory first, second;
        EXPECT_TRUE (first.setFavourite ("factory/Nimbo Lead", true).isEmpty());
        // The second instance read the file before the first wrote: its change keeps the first's.
        EXPECT_TRUE (second.setFavourite ("user/Night Bass", true).isEmpty());
        EXPECT_TRUE (second.rememberSaved ("Bass", "Ann").isEmpty());
    }
    BrowserMemory reread;
    EXPECT_EQ (reread.favourites(), (std::set<juce::String> { "factory/Nimbo Lead", "user/Night Bass" }));
    EXPECT_EQ (reread.lastCategory(), "Bass");
    EXPECT_EQ (reread.lastAuthor(), "Ann");
    EXPECT_TRUE (reread.setFavourite ("factory/Nimbo Lead", false).isEmpty());
    EXPECT_EQ (BrowserMemory().favourites(), (std::set<juce::String> { "user/Night Bass" }));

    const auto file = BrowserMemory::defaultFile();
    EXPECT_EQ (file, folder.dataHome().getChildFile ("LUM/NIMBO/Browser.xml"));
    const struct
    {
        const char* name;
        juce::String content;
        const char* problem;
    } damaged[] = {
        { "truncated", "<NIMBO_BROWSER lastCategory=\"Bass\"><FAVOURITE sound=\"user/x\"", "no readable XML" },
        { "deep", "<NIMBO_BROWSER>" + juce::String::repeatedString ("<x>", 60000), "nested too deeply" },
        { "other", "<PRESET/>", "not a NIMBO browser file" },
        { "entity naming itself", "<!DOCTYPE X [<!ENTITY a \"&a;\">]><NIMBO_BROWSER lastAuthor=\"&a;\"/>", "declares a document type" },
        { "nesting behind a broken attribute", "<x=\">" + juce::String::repeatedString ("<a>", 30000), "no readable XML" },
        { "closed with another name", "<NIMBO_BROWSER lastCategory=\"Bass\"></PRESET>", "mismatched tag" },
        { "huge", "<NIMBO_BROWSER>" + juce::String::repeatedString (" ", (int) BrowserMemory::maxFileBytes) + "</NIMBO_BROWSER>", "too large" },
    };
    for (const auto& d : damaged)
    {
        ASSERT_TRUE (file.replaceWithText (d.content));
        const BrowserMemory memory;
        EXPECT_TRUE (memory.favourites().empty()) << d.name;
        EXPECT_TRUE (memory.lastCategory().isEmpty()) << d.name;
        EXPECT_TRUE (memory.problem().contains (d.problem)) << d.name << ": " << memory.problem();
    }
}

TEST (PresetFile, KeepsCategoryAndAuthorFromVersionTwoAndReadsVersionOneAsHavingNone)
{
    const auto& table = Params::table();
    Presets::Preset sound { "Night Bass", { { "cutoff", 400.0f } }, "Bass", juce::String::fromUTF8 ("Zoë \"Z\" <ann@example.org>") };
    ScopedPresetFolder folder;
    const auto file = folder.file ("Night Bass");
    ASSERT_TRUE (PresetFile::write (sound, file).isEmpty());
    EXPECT_TRUE (file.loadFileAsString().contains ("version=\"2\""));
    const auto read = PresetFile::read (file, table);
    ASSERT_TRUE (read.preset.has_value()) << read.error;
    EXPECT_EQ (read.preset->category, "Bass");
    EXPECT_EQ (read.preset->author, sound.author);

    const struct
    {
        const char* text;
        const char* category;
        const char* author;
    } cases[] = {
        { "<NIMBO_PRESET version=\"1\" name=\"a\" category=\"Bass\" author=\"Ann\"/>", "", "" },
        { "<NIMBO_PRESET version=\"2\" name=\"a\" category=\"bass\" author=\" Ann \"/>", "Bass", "Ann" },
        { "<NIMBO_PRESET version=\"2\" name=\"a\" category=\"Wobble\"/>", "", "" },
    };
    for (const auto& c : cases)
    {
        const auto parsed = PresetFile::parse (c.text, table);
        ASSERT_TRUE (parsed.preset.has_value()) << c.text;
        EXPECT_EQ (parsed.preset->category, c.category) << c.text;
        EXPECT_EQ (parsed.preset->author, c.author) << c.text;
    }
}

TEST (Presets, EveryFactorySoundHasAListedCategoryAndAnAuthor)
{
    for (const auto& preset : Presets::getFactoryPresets())
    {
        EXPECT_TRUE (Presets::categories().contains (preset.category)) << preset.name;
        EXPECT_EQ (preset.author, "LUM Audio") << preset.name;
    }
}
