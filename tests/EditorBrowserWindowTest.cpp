#include "PresetHarness.h"
#include "WindowHarness.h"
#include "editor/PresetBox.h"
#include "editor/SoundBrowser.h"

#include <filesystem>
#include <sys/stat.h>

// The sound browser as a musician meets it: a real window on the X display, real clicks and typed
// keys, user presets with categories and authors beside the factory sounds.
namespace
{
using namespace WindowHarness;

struct EditorBrowserWindow : testing::Test
{
    ScopedPresetFolder presets;
    NimboProcessor processor;
    std::unique_ptr<NimboEditor> editor;

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";
    }

    void show()
    {
        editor = std::make_unique<NimboEditor> (processor);
        ASSERT_TRUE (showInWindow (*editor, buildDirectory().getChildFile ("editor-browser-client.png")).isNotEmpty());
    }

    void save (const juce::String& name, const juce::String& category, const juce::String& author, float cutoff)
    {
        auto sound = processor.currentSound (name);
        sound.values[Params::cutoff].second = cutoff;
        sound.category = category;
        sound.author = author;
        ASSERT_TRUE (PresetFile::write (sound, presets.file (name)).isEmpty());
    }

    SoundBrowser& browser() { return *findChild<SoundBrowser> (*editor); }
    PresetBox& box() { return *findChild<PresetBox> (*editor); }
    lum::ui::InlineDialog& dialog() { return *findChild<lum::ui::InlineDialog> (*editor); }
    juce::ListBox& list() { return *findChild<juce::ListBox> (browser()); }

    void clickOn (const juce::String& text)
    {
        auto* found = findOnScreen (text);
        ASSERT_NE (found, nullptr) << text.toStdString();
        click (*found);
    }

    juce::StringArray shown()
    {
        juce::StringArray names;
        for (const auto& sound : browser().shownSounds())
            names.add (sound.name);
        return names;
    }

    // A click on a row of the list: on its star, or on its name.
    void clickRow (const juce::String& name, bool onStar)
    {
        const auto row = shown().indexOf (name);
        ASSERT_GE (row, 0) << name.toStdString();
        list().scrollToEnsureRowIsOnscreen (row);
        const auto area = list().getRowPosition (row, true);
        click (list(), juce::Point<int> (onStar ? SoundBrowser::starWidth / 2 : SoundBrowser::starWidth + 40, area.getCentreY()));
    }

    // Typed into the search box, clicked first when another control has taken the keys.
    void search (const juce::String& text)
    {
        if (auto& box = *findChild<juce::TextEditor> (browser()); ! box.hasKeyboardFocus (false))
            click (box);
        press ("ctrl+a");
        press ("BackSpace");
        if (text.isNotEmpty())
            type (text);
    }

    juce::String loadedName() { return box().getText(); }

    // A busy machine may lose the first click into a window that has just appeared.
    void openBrowser()
    {
        for (int attempt = 0; attempt < 3 && ! browser().isVisible(); ++attempt)
            clickOn ("BROWSE");
        ASSERT_TRUE (browser().isVisible());
    }
};
} // namespace

TEST_F (EditorBrowserWindow, SearchCategoryAndFavouritesNarrowTheListAndTheSoundsStepInThatOrder)
{
    const auto ete = juce::String::fromUTF8 ("Été Pad");
    save (ete, "Pad", juce::String::fromUTF8 ("Zoë"), 800.0f);
    save ("Warm Bass", "Bass", "Ann", 300.0f);
    save ("Glass Keys", "Keys", "Ann", 5000.0f);
    // Saved by an earlier build: no category, no author.
    ASSERT_TRUE (presets.file ("Old One").replaceWithText (
        "<NIMBO_PRESET version=\"1\" name=\"Old One\"><PARAM id=\"cutoff\" value=\"950\"/></NIMBO_PRESET>"));
    show();

    openBrowser();
    EXPECT_EQ (shown().size(), 12);
    const auto old = browser().shownSounds()[(size_t) shown().indexOf ("Old One")];
    EXPECT_TRUE (old.canLoad() && old.category.isEmpty() && old.author.isEmpty());

    // Typed into the search box, which has the focus: the list narrows with every letter.
    const struct
    {
        const char* typed;
        juce::StringArray expected;
    } searches[] = {
        { "ete", { ete } },              // accents and case ignored in the name
        { "ZOE", { ete } },              // and in the author
        { "ann", { "Glass Keys", "Warm Bass" } },
        { "bass ann", { "Warm Bass" } }, // every word, in any field
        { "pad", { "Morphing Pad", ete } },
        { "xyz", {} },
    };
    for (const auto& s : searches)
    {
        search (s.typed);
        EXPECT_EQ (shown(), s.expected) << s.typed;
    }

    // Enter loads the one selected; the box names it.
    search ("warm");
    press ("Return");
    EXPECT_EQ (loadedName(), "Warm Bass");
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("cutoff")->load(), 300.0f, 0.5f);

    // The category filter, then a favourite starred and shown first.
    search ("");
    ASSERT_TRUE (chooseFromBox (*findChild<juce::ComboBox> (browser()), "Bass"));
    EXPECT_EQ (shown(), juce::StringArray ({ "FM Growl", "Acid Nimbo", "Sub FM Bass", "Warm Bass" }));
    clickRow ("Sub FM Bass", true);
    EXPECT_EQ (loadedName(), "Warm Bass") << "the star loaded the sound";
    clickOn ("Favourites first");
    EXPECT_EQ (shown(), juce::StringArray ({ "Sub FM Bass", "FM Growl", "Acid Nimbo", "Warm Bass" }));

    // Arrows move the selection (here from the starred sound), Enter loads, a click loads, Escape closes.
    search ("");
    press ("Down");
    press ("Down");
    press ("Return");
    EXPECT_EQ (loadedName(), "Acid Nimbo");
    clickRow ("FM Growl", false);
    EXPECT_EQ (loadedName(), "FM Growl");
    press ("Escape");
    EXPECT_FALSE (browser().isVisible());

    // Previous and next step through the filtered order, wrapping; each step is one undo.
    const struct
    {
        const char* button;
        const char* loaded;
    } steps[] = { { ">", "Acid Nimbo" }, { ">", "Warm Bass" }, { ">", "Sub FM Bass" }, { "<", "Warm Bass" } };
    for (const auto& s : steps)
    {
        clickOn (s.button);
        EXPECT_EQ (loadedName(), s.loaded) << s.button;
    }
    press ("ctrl+z");
    EXPECT_EQ (loadedName(), "Sub FM Bass");
    setFromHost (processor, "reso", 0.9f);
    EXPECT_TRUE (waitUntil ([&] { return loadedName() == "Sub FM Bass *"; })) << loadedName();

    // For a person to look at, and for the README: the browser open over the window.
    openBrowser();
    search ("");
    const auto shot = grab ("root", buildDirectory().getChildFile ("sound-browser-screen.png"));
    ASSERT_TRUE (shot.isValid());
    juce::FileOutputStream out (buildDirectory().getChildFile ("sound-browser.png"));
    out.setPosition (0);
    out.truncate();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot.getClippedImage (editor->getScreenBounds()), out));

    // The favourite is the user's, not the editor's: a new editor shows it first when asked.
    editor.reset();
    show();
    openBrowser();
    clickOn ("Favourites first");
    EXPECT_EQ (shown()[0], "Sub FM Bass");
}

TEST_F (EditorBrowserWindow, HostileFilesAreListedAsDamagedAndRefusedAndDamagedFavouritesMeanNone)
{
    save ("Good", "Lead", "Ann", 1234.0f);
    ASSERT_TRUE (presets.file ("Deep").replaceWithText ("<NIMBO_PRESET version=\"2\">" + juce::String::repeatedString ("<a>", 50000)
                                                         + juce::String::repeatedString ("</a>", 50000) + "</NIMBO_PRESET>"));
    {
        // 100 MB, sparse, so the test writes almost nothing.
        juce::FileOutputStream huge (presets.file ("Huge"));
        ASSERT_TRUE (huge.openedOk() && huge.setPosition (100 << 20) && huge.writeByte ('>'));
    }
    juce::MemoryBlock binary;
    for (int i = 0; i < 4096; ++i)
        binary.append ("\x7f\x00\xff\x01", 4);
    ASSERT_TRUE (presets.file ("Binary").replaceWithData (binary.getData(), binary.getSize()));
    ASSERT_TRUE (presets.file ("Entity").replaceWithText ("<!DOCTYPE X [<!ENTITY a \"&a;\">]><NIMBO_PRESET version=\"2\" name=\"&a;\"/>"));
    ASSERT_TRUE (presets.file ("Hidden").replaceWithText ("<x=\">" + juce::String::repeatedString ("<a>", 30000)));
    ASSERT_EQ (::mkfifo (presets.file ("Pipe").getFullPathName().toRawUTF8(), 0600), 0);
    std::filesystem::create_symlink ("/dev/zero", presets.file ("Zero").getFullPathName().toStdString());
    ASSERT_TRUE (BrowserMemory::defaultFile().replaceWithText ("<NIMBO_BROWSER>" + juce::String::repeatedString ("<x>", 60000)));

    show();
    openBrowser();

    const struct
    {
        const char* name;
        const char* problem; // nullptr: it loads
    } files[] = {
        { "Binary", "damaged or not a preset" },
        { "Deep", "nested too deeply" },
        { "Entity", "it declares a document type, which no NIMBO file has" },
        { "Good", nullptr },
        { "Hidden", "no readable XML: not well-formed (invalid token) at line 1" },
        { "Huge", "too large to be a preset" },
        { "Pipe", "it is a pipe, not a file" },
        { "Zero", "it is a device, not a file" },
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE (f.name);
        const auto sounds = browser().shownSounds();
        const auto at = shown().indexOf (f.name);
        ASSERT_GE (at, 0);
        EXPECT_EQ (sounds[(size_t) at].problem.contains (f.problem != nullptr ? f.problem : "\x01"), f.problem != nullptr)
            << sounds[(size_t) at].problem;
        EXPECT_EQ (sounds[(size_t) at].canLoad(), f.problem == nullptr);

        const auto before = processor.apvts.getRawParameterValue ("cutoff")->load();
        clickRow (f.name, false);
        if (f.problem != nullptr)
        {
            EXPECT_TRUE (dialog().isVisible());
            EXPECT_TRUE (dialog().text().contains (f.problem)) << dialog().text();
            EXPECT_EQ (processor.apvts.getRawParameterValue ("cutoff")->load(), before);
            clickOn ("OK");
        }
        else
        {
            EXPECT_EQ (loadedName(), "Good");
        }
    }

    // The damaged favourites file means none; starring one writes a good file over it.
    EXPECT_TRUE (browser().isVisible());
    EXPECT_TRUE (BrowserMemory().favourites().empty());
    EXPECT_TRUE (BrowserMemory().problem().contains ("nested too deeply"));
    clickRow ("Good", true);
    EXPECT_TRUE (BrowserMemory().isFavourite ("user/Good"));
    EXPECT_TRUE (BrowserMemory().problem().isEmpty());
}
