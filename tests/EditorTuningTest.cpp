/*
 * Tests the editor's tuning controls the way a user drives them, where a settings menu item opens
 * the file panel and the file chosen there reaches the processor's tuning. The fixture opens the
 * editor as a host would and finds the menu, file panel and inline dialog inside it, so every test
 * works through the same widgets. Results are read from the menu's header status and from the
 * processor's scale and mapping text.
 */
#include "EditorHarness.h"
#include "ScopedVariable.h"
#include "TuningBadFiles.h"
#include "TuningHarness.h"
#include "ui/FilePanel.h"
#include "ui/SettingsMenu.h"

#include <gtest/gtest.h>

namespace
{
struct EditorTuning : testing::Test
{
    // Loads a file the way a user does: the menu's item, then the file chosen in the window's panel.
    void loadThroughMenu (const juce::String& item, const juce::File& file)
    {
        // An ASSERT here returns from this helper only, so a failed step stops the load but the
        // calling test goes on.
        ASSERT_TRUE (chooseItem (menu.menu(), item));
        ASSERT_TRUE (panel.isVisible());
        panel.choose (file);
    }

    // Members are built in declaration order, so the processor exists before openAsHost uses it,
    // and the editor exists before its children are looked up.
    NimboProcessor processor;
    HostEditor editor = openAsHost (processor);
    lum::ui::SettingsMenu& menu = *findChild<lum::ui::SettingsMenu> (*editor);
    lum::ui::FilePanel& panel = *findChild<lum::ui::FilePanel> (*editor);
    lum::ui::InlineDialog& dialog = *findChild<lum::ui::InlineDialog> (*editor);
    ScratchFolder folder;
};
} // namespace

// The header names the tuning while one is loaded, and nothing in standard tuning.
TEST_F (EditorTuning, HeaderNamesTheLoadedTuning)
{
    const auto tunings = juce::File (NIMBO_TUNINGS);
    EXPECT_EQ (menu.status(), "");
    loadThroughMenu ("Load Scale File...", tunings.getChildFile ("bohlen-pierce.scl"));
    // Pending messages run before the status is read, so an update posted to the message thread
    // has arrived by then.
    pumpMessages();
    EXPECT_EQ (menu.status(), "Bohlen-Pierce: 13 equal steps to the tritave (3/1)");
    loadThroughMenu ("Load Mapping File...", tunings.getChildFile ("bohlen-pierce.kbm"));
    pumpMessages();
    // With a mapping loaded, its reference pitch is added to the scale's description.
    EXPECT_EQ (menu.status(), "Bohlen-Pierce: 13 equal steps to the tritave (3/1), A4 = 440 Hz");
    EXPECT_FALSE (dialog.isVisible());

    ASSERT_TRUE (chooseItem (menu.menu(), "Standard Tuning"));
    pumpMessages();
    EXPECT_EQ (menu.status(), "");
    EXPECT_TRUE (processor.tuning.isStandard());
}

// The menu lists the user's tuning folder, then the installed ones, scales by their description, and
// loads what is chosen.
TEST_F (EditorTuning, MenuListsTheTuningFoldersAndLoadsTheChoice)
{
    const auto user = folder.file.getChildFile ("home/LUM/NIMBO/Tunings");
    const auto installed = folder.file.getChildFile ("share/LUM/NIMBO/Tunings");
    ASSERT_TRUE (user.createDirectory() && installed.createDirectory());
    user.getChildFile ("mine.scl").replaceWithText ("! mine.scl\nMy own scale\n1\n3/2\n");
    ASSERT_TRUE (juce::File (NIMBO_TUNINGS).copyDirectoryTo (installed));

    juce::StringArray scales, mappings;
    auto chose = false;
    {
        // The menu is built and the choice made inside this block, while both variables point into
        // the scratch folder.
        const ScopedVariable home ("XDG_DATA_HOME", folder.file.getChildFile ("home"));
        const ScopedVariable dirs ("XDG_DATA_DIRS", folder.file.getChildFile ("share"));
        const auto opened = menu.menu();
        for (juce::PopupMenu::MenuItemIterator items (opened); items.next();)
            if (auto* sub = items.getItem().subMenu.get(); sub != nullptr && items.getItem().text == "Scales")
                for (juce::PopupMenu::MenuItemIterator entries (*sub); entries.next();)
                    scales.add (entries.getItem().text);
            else if (sub != nullptr && items.getItem().text == "Mappings")
                for (juce::PopupMenu::MenuItemIterator entries (*sub); entries.next();)
                    mappings.add (entries.getItem().text);
        chose = chooseItem (opened, "My own scale");
    }

    // The user's scale comes first, then the installed scales in the order the menu gives them.
    EXPECT_EQ (scales, juce::StringArray ({ "My own scale", "19 equal steps to the octave", "31 equal steps to the octave",
                                            "Bohlen-Pierce: 13 equal steps to the tritave (3/1)",
                                            "Just intonation major scale (5-limit)" }));
    EXPECT_EQ (mappings, juce::StringArray ({ "bohlen-pierce", "white-keys" }));
    ASSERT_TRUE (chose);
    EXPECT_EQ (processor.tuning.scaleText(), user.getChildFile ("mine.scl").loadFileAsString());
}

// Each bad file is refused with one line naming it, and the tuning stays as it was.
TEST_F (EditorTuning, BadFilesAreRefusedAndTheTuningStays)
{
    // A known scale is loaded first, so each refused file can be shown to leave it in place.
    EXPECT_EQ (processor.tuning.loadScale (TuningHarness::shipped ("19-edo.scl")), "");
    const auto before = processor.tuning.scaleText();

    for (const auto& bad : TuningBadFiles::writeInto (folder.file))
    {
        SCOPED_TRACE (bad.file.getFileName());
        // Closing the dialog before each file means the visibility check below reflects only this
        // file's refusal.
        dialog.dismiss();
        loadThroughMenu (bad.file.hasFileExtension ("kbm") ? "Load Mapping File..." : "Load Scale File...", bad.file);
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (dialog.text().startsWith ("\"" + bad.file.getFileName() + "\" was not loaded: ")) << dialog.text();
        EXPECT_TRUE (dialog.text().contains (bad.refusal)) << dialog.text();
        // The refusal must fit on one line, with no carriage return or line feed.
        EXPECT_FALSE (dialog.text().containsAnyOf ("\r\n"));
        EXPECT_EQ (processor.tuning.scaleText(), before);
        // No mapping was ever loaded, so a refused mapping file must leave this empty.
        EXPECT_EQ (processor.tuning.mappingText(), "");
    }
}
