#include "EditorHarness.h"
#include "ScopedVariable.h"
#include "TuningBadFiles.h"
#include "ui/InlineDialog.h"
#include "ui/SettingsMenu.h"

#include <gtest/gtest.h>

// "Save Mappings as Default" from the settings menu: the next instance starts with the mappings, or
// the window says why they were not saved.
TEST (EditorLearn, SavingMappingsAsDefaultSaysWhyItFailed)
{
    const struct
    {
        const char* what;
        bool blocked; // a file where the config folder should be: no one, not even root, writes there
    } cases[] = { { "a config folder that can be written", false }, { "a file where the config folder should be", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ScratchFolder folder;
        const auto config = folder.file.getChildFile ("config");
        if (c.blocked)
        {
            ASSERT_TRUE (config.replaceWithText ("not a folder"));
        }
        const ScopedVariable home ("XDG_CONFIG_HOME", config);

        NimboProcessor processor;
        processor.midiLearn.setMappings (CcMapping::fromText ("74:0:cutoff", processor.midiLearn.parameterIds()));
        auto editor = openAsHost (processor);
        auto& dialog = *findChild<lum::ui::InlineDialog> (*editor);
        ASSERT_TRUE (chooseItem (findChild<lum::ui::SettingsMenu> (*editor)->menu(), "Save Mappings as Default"));

        const NimboProcessor next;
        if (c.blocked)
        {
            EXPECT_TRUE (dialog.isVisible());
            EXPECT_EQ (dialog.text(), "Default mappings not saved: cannot create the folder "
                                          + config.getChildFile ("LUM/NIMBO").getFullPathName());
            EXPECT_TRUE (next.midiLearn.mappings().empty());
        }
        else
        {
            EXPECT_FALSE (dialog.isVisible());
            EXPECT_EQ (CcMapping::toText (next.midiLearn.mappings()), "74:0:cutoff");
        }
    }
}
