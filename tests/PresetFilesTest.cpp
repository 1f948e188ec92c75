/*
 * Tests preset files as a musician meets them in the editor: chosen in the preset box's pop-up
 * menu and named in the inline dialog. The PresetFiles fixture holds a scoped preset folder, a
 * processor set to cutoff 3000 and reso 0.25, and an editor over it. choose and typeName drive the
 * menu and the dialog the way a click and a Return key would. The cases cover refused and
 * tolerated file contents, names made into file names, folders that cannot be written, the user
 * preset name carried in saved state, and the category and author offered again at the next Save
 * As. WithoutPermissionOverride lowers the process's capabilities around the read-only folder
 * case.
 */
#include "EditorHarness.h"
#include "PresetHarness.h"
#include "editor/PresetBox.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Damaged, foreign and odd preset files and names, met where a musician meets them: chosen in the
// editor's preset box and typed into its name dialog.
namespace
{
// Takes the permission override out of the process's effective capabilities and gives it back after;
// it stays permitted, so the test can raise it again. Nothing happens for a process without it.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        // capget fills saved with the current sets; if it fails nothing is lowered and the
        // destructor does nothing.
        if (syscall (SYS_capget, &header, saved) != 0)
            return;
        // Version 3 of the interface uses two data structs; the three capabilities cleared here
        // are numbered below 32, so all live in the first.
        __user_cap_data_struct lowered[2] = { saved[0], saved[1] };
        // Only the effective set is cleared; the permitted set stays, which is what lets the
        // destructor raise them again.
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        lowered[0].effective &= ~(1u << CAP_DAC_READ_SEARCH);
        lowered[0].effective &= ~(1u << CAP_FOWNER);
        // Records whether capset took effect, so the destructor restores only what was lowered.
        changed = syscall (SYS_capset, &header, lowered) == 0;
    }

    ~WithoutPermissionOverride()
    {
        if (changed)
            syscall (SYS_capset, &header, saved);
    }

private:
    // A pid of 0 names the calling thread.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
    bool changed = false;
};

// Members are destroyed in reverse order, so the editor goes before the processor it shows.
struct PresetFiles : testing::Test
{
    ScopedPresetFolder presets;
    NimboProcessor processor;
    std::unique_ptr<NimboEditor> editor;

    void SetUp() override
    {
        // Fixed starting values that each case below checks it returns to or keeps.
        setFromHost (processor, "cutoff", 3000.0f);
        setFromHost (processor, "reso", 0.25f);
        editor = std::make_unique<NimboEditor> (processor);
    }

    PresetBox& box() { return *findChild<PresetBox> (*editor); }
    lum::ui::InlineDialog& dialog() { return *findChild<lum::ui::InlineDialog> (*editor); }

    // Every parameter's 0 to 1 value in the processor's order, so a whole sound can be compared
    // before and after.
    std::vector<float> values()
    {
        std::vector<float> all;
        for (auto* p : processor.getParameters())
            all.push_back (p->getValue());
        return all;
    }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // What the pop-up menu does when the user picks an item: it tells the item, then sets the box.
    bool choose (const juce::String& text)
    {
        // Showing the box builds its menu; the menu is then closed at once and messages pumped, so
        // only its item callbacks are used.
        box().showPopup();
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        // Returns false when no item has this text and a callback, so a test can assert that the
        // item was offered.
        for (juce::PopupMenu::MenuItemIterator item (*box().getRootMenu()); item.next();)
        {
            if (item.getItem().text == text && item.getItem().customCallback != nullptr)
            {
                // The box takes the item's ID only when the callback returns true, as the pop-up
                // menu does.
                if (item.getItem().customCallback->menuItemTriggered())
                    box().setSelectedId (item.getItem().itemID);
                pumpMessages();
                return true;
            }
        }
        return false;
    }

    void typeName (const juce::String& name)
    {
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE (dialog().isVisible());
        // setText sends a change message so listeners see the name, and onReturnKey then acts as
        // pressing Return.
        findChild<juce::TextEditor> (dialog())->setText (name, true);
        findChild<juce::TextEditor> (dialog())->onReturnKey();
        pumpMessages();
    }

    juce::String validText()
    {
        // Writes the current sound as a preset named Valid, reads it back as text and deletes the
        // file, so the folder holds only each case's own file.
        const auto file = presets.folder().getChildFile ("valid.xml");
        EXPECT_TRUE (PresetFile::write (processor.currentSound ("Valid"), file).isEmpty());
        const auto text = file.loadFileAsString();
        file.deleteFile();
        return text;
    }
};

// The parameter lines of a file holding only the values given.
juce::String presetWith (const juce::String& params, const juce::String& version = "1")
{
    // Wraps the given PARAM lines in the root element with a chosen version; the name attribute is
    // always x.
    return "<?xml version=\"1.0\"?>\n<NIMBO_PRESET version=\"" + version + "\" name=\"x\">" + params + "</NIMBO_PRESET>\n";
}
} // namespace

TEST_F (PresetFiles, BadFilesAreRefusedWithOneLineAndChangeNothingOddValuesAreLimitedOrSkipped)
{
    const auto valid = validText();
    const struct
    {
        const char* name;
        juce::String content;
        const char* refusal;   // nullptr: the file loads
        float cutoff, reso;    // after choosing it
    } cases[] = {
        { "Empty", "", "the file is empty", 3000.0f, 0.25f },
        { "Truncated", valid.substring (0, valid.length() / 2), "damaged or not a preset", 3000.0f, 0.25f },
        { "Not XML", "cutoff = 500, reso = 0.5", "damaged or not a preset", 3000.0f, 0.25f },
        { "Other Root", "<PRESET version=\"1\"><PARAM id=\"cutoff\" value=\"500\"/></PRESET>", "not a NIMBO preset", 3000.0f, 0.25f },
        { "Newer", presetWith ("<PARAM id=\"cutoff\" value=\"500\"/>", "3"), "newer NIMBO (format 3)", 3000.0f, 0.25f },
        { "Far Future", presetWith ("<PARAM id=\"cutoff\" value=\"500\"/>", "1e40"), "newer NIMBO (format 1e40)", 3000.0f, 0.25f },
        { "No Version", presetWith ("<PARAM id=\"cutoff\" value=\"500\"/>", "one"), "no format version", 3000.0f, 0.25f },
        { "Duplicate", presetWith ("<PARAM id=\"cutoff\" value=\"500\"/><PARAM id=\"cutoff\" value=\"600\"/>"),
          "\"cutoff\" is given twice", 3000.0f, 0.25f },
        { "NaN", presetWith ("<PARAM id=\"cutoff\" value=\"nan\"/><PARAM id=\"reso\" value=\"0.6\"/>"), nullptr, 3000.0f, 0.6f },
        { "Not A Number", presetWith ("<PARAM id=\"cutoff\" value=\"loud\"/><PARAM id=\"reso\" value=\"0.5\"/>"), nullptr, 3000.0f, 0.5f },
        { "Out Of Range", presetWith ("<PARAM id=\"cutoff\" value=\"1e9\"/><PARAM id=\"reso\" value=\"-5\"/>"), nullptr, 20000.0f, 0.0f },
        { "Infinite", presetWith ("<PARAM id=\"cutoff\" value=\"-inf\"/><PARAM id=\"reso\" value=\"inf\"/>"), nullptr, 20.0f, 1.0f },
        { "Unknown ID", presetWith ("<PARAM id=\"wobble\" value=\"1\"/><PARAM id=\"reso\" value=\"0.55\"/>"), nullptr, 3000.0f, 0.55f },
        { "Deep", presetWith (juce::String::repeatedString ("<a>", 50000) + juce::String::repeatedString ("</a>", 50000)),
          "nested too deeply", 3000.0f, 0.25f },
        { "Instruction", presetWith ("<?pi?>text"), "a processing instruction, which no NIMBO file has", 3000.0f, 0.25f },
        { "Entity", "<!DOCTYPE X [<!ENTITY a \"&a;\">]><NIMBO_PRESET version=\"2\" name=\"&a;\"/>",
          "it declares a document type, which no NIMBO file has", 3000.0f, 0.25f },
        { "Hidden Deep", "<x=\">" + juce::String::repeatedString ("<a>", 30000), "not well-formed (invalid token)", 3000.0f, 0.25f },
        { "Closed Otherwise", presetWith ("<PARAM id=\"cutoff\" value=\"500\"/>").replace ("</NIMBO_PRESET>", "</PRESET>"),
          "mismatched tag", 3000.0f, 0.25f },
        { "Huge", valid + juce::String::repeatedString (" ", (int) PresetFile::maxFileBytes), "too large to be a preset", 3000.0f, 0.25f },
        { "Binary", juce::String (juce::CharPointer_UTF8 ("\x7f" "ELF\x02\x01\x01")) + juce::String::repeatedString ("\x01\x02", 500),
          "damaged or not a preset", 3000.0f, 0.25f },
        { "Valid", valid, nullptr, 3000.0f, 0.25f },
    };

    for (const auto& c : cases)
    {
        // Each case starts the same way: the program change can replace the values, so cutoff and
        // reso are set again after it.
        SCOPED_TRACE (c.name);
        setFromHost (processor, "cutoff", 3000.0f);
        setFromHost (processor, "reso", 0.25f);
        processor.setCurrentProgram (0);
        setFromHost (processor, "cutoff", 3000.0f);
        setFromHost (processor, "reso", 0.25f);
        // The file is written before choosing, so the box lists it under the case's name.
        ASSERT_TRUE (presets.file (c.name).replaceWithText (c.content));
        // Closes a refusal left by the previous case and pumps messages, so the snapshot below
        // sees a closed dialog.
        dialog().dismiss();
        pumpMessages (200);
        const auto before = values();
        const auto shown = box().getText();

        ASSERT_TRUE (choose (c.name));
        pumpMessages (200);

        if (c.refusal != nullptr)
        {
            EXPECT_TRUE (dialog().isVisible());
            EXPECT_TRUE (dialog().text().contains (c.refusal)) << dialog().text();
            // A refusal fits on one line: its text holds no newline.
            EXPECT_EQ (dialog().text().indexOfChar ('\n'), -1);
            EXPECT_EQ (values(), before) << "a refused file changed the sound";
            EXPECT_EQ (box().getText(), shown);
        }
        else
        {
            EXPECT_FALSE (dialog().isVisible()) << dialog().text();
            EXPECT_EQ (box().getText(), c.name);
        }
        // Holds for both outcomes: a refused file keeps 3000 and 0.25, while Out Of Range limits
        // 1e9 to 20000 and -5 to 0, and NaN leaves cutoff at 3000 but loads reso 0.6.
        EXPECT_NEAR (value ("cutoff"), c.cutoff, 0.5f);
        EXPECT_NEAR (value ("reso"), c.reso, 1e-4f);
        // A parameter the file does not hold keeps its value.
        EXPECT_NEAR (value ("unison"), 5.0f, 1e-4f);
    }
}

TEST_F (PresetFiles, NamesBecomeSafeFileNamesInsideThePresetFolder)
{
    const juce::String longName = juce::String::repeatedString ("x", 300);
    // Traced: in ../../etc/evil each slash becomes a dash, giving ..-..-etc-evil, and the leading
    // dots are dropped, giving -..-etc-evil; a name of only dots or spaces is refused.
    const struct
    {
        juce::String typed;
        juce::String saved; // empty: nothing is saved and the dialog says why
    } cases[] = {
        { "Warm Pad", "Warm Pad" },
        { "a/b", "a-b" },
        { "..", {} },
        { "   ", {} },
        { "../../etc/evil", "-..-etc-evil" },
        { ".hidden", "hidden" },
        { "Tab\there", "Tab-here" },
        { longName, longName.substring (0, PresetFile::maxNameLength) },
        { "Nimbo Lead *", "Nimbo Lead -" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.toStdString());
        dialog().dismiss();
        // Counting files before and after shows whether exactly one file was written.
        const auto before = presets.folder().findChildFiles (juce::File::findFiles, false);
        ASSERT_TRUE (choose ("Save As..."));
        typeName (c.typed);

        const auto after = presets.folder().findChildFiles (juce::File::findFiles, false);
        // An empty expected name means a refusal: the dialog stays open with its reason and the
        // folder is unchanged.
        if (c.saved.isEmpty())
        {
            EXPECT_TRUE (dialog().isVisible());
            EXPECT_TRUE (dialog().text().contains ("needs a name")) << dialog().text();
            EXPECT_EQ (after.size(), before.size());
            continue;
        }
        const auto file = presets.file (c.saved);
        EXPECT_TRUE (file.existsAsFile());
        // The file lands directly in the preset folder, whatever the typed name held.
        EXPECT_EQ (file.getParentDirectory(), presets.folder());
        EXPECT_EQ (after.size(), before.size() + 1);
        EXPECT_EQ (box().getText(), c.saved);
        // Nothing half-written stays behind.
        EXPECT_EQ (presets.folder().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
    }
}

// A folder that cannot be written: the dialog says so, nothing is written and the sound stays.
TEST_F (PresetFiles, AFolderThatCannotBeWrittenSavesNothingAndSaysSo)
{
    // A plain file where the preset folder belongs stops the folder from being created, whatever
    // the permissions.
    presets.folder().getParentDirectory().createDirectory();
    const auto blocker = presets.folder();
    ASSERT_TRUE (blocker.replaceWithText ("a file where the folder should be"));
    const auto before = values();

    ASSERT_TRUE (choose ("Save As..."));
    typeName ("Warm Pad");
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (dialog().text().startsWith ("Not saved: cannot")) << dialog().text();
    EXPECT_EQ (values(), before);
    // The blocking file's text is unchanged, so the save neither replaced nor wrote into it.
    EXPECT_EQ (blocker.loadFileAsString(), "a file where the folder should be");
}

TEST_F (PresetFiles, AReadOnlyFolderSavesNothingAndSaysSo)
{
    // Root writes into read-only folders all the same: the test lowers that power for its own length.
    const WithoutPermissionOverride asAnyUser;
    ASSERT_TRUE (presets.folder().createDirectory());
    ASSERT_TRUE (presets.folder().setReadOnly (true));
    // If a file can still be created, permissions are not enforced for this process (for instance
    // when capset failed), and the case is skipped.
    const auto probe = presets.folder().getChildFile ("probe");
    if (probe.create().wasOk())
    {
        probe.deleteFile();
        GTEST_SKIP() << "this process writes into read-only folders whatever their permissions";
    }
    dialog().dismiss();
    ASSERT_TRUE (choose ("Save As..."));
    typeName ("Warm Pad");
    EXPECT_TRUE (dialog().text().startsWith ("Not saved: cannot")) << dialog().text();
    EXPECT_FALSE (presets.file ("Warm Pad").exists());
}

// The project remembers which user preset its sound came from, or which factory program.
TEST_F (PresetFiles, TheLoadedUserPresetTravelsInTheStateOnlyWhileOneIsLoaded)
{
    // Reads the userPreset property from saved state; a missing property reads as an empty string.
    const auto nameIn = [] (const juce::MemoryBlock& block)
    { return juce::ValueTree::readFromData (block.getData(), block.getSize())["userPreset"].toString(); };
    const auto save = [] (NimboProcessor& from)
    {
        juce::MemoryBlock block;
        from.getStateInformation (block);
        return block;
    };

    NimboProcessor fresh;
    EXPECT_EQ (nameIn (save (fresh)), "");

    auto sound = processor.currentSound ("Warm Pad");
    // Cutoff is moved to 640 so that reopening shows the value came from the saved state.
    sound.values[Params::cutoff].second = 640.0f;
    processor.loadUserPreset ("Warm Pad", sound);
    const auto withPreset = save (processor);
    EXPECT_EQ (nameIn (withPreset), "Warm Pad");

    NimboProcessor reopened;
    reopened.setStateInformation (withPreset.getData(), (int) withPreset.getSize());
    EXPECT_NEAR (reopened.apvts.getRawParameterValue ("cutoff")->load(), 640.0f, 0.5f);
    // An editor opened over restored state shows the user preset's name in its box.
    NimboEditor reopenedEditor (reopened);
    EXPECT_EQ (findChild<PresetBox> (reopenedEditor)->getText(), "Warm Pad");

    // Choosing a factory program drops the user preset from what is saved.
    processor.setCurrentProgram (2);
    const auto withProgram = save (processor);
    EXPECT_EQ (nameIn (withProgram), "");
    reopened.setStateInformation (withProgram.getData(), (int) withProgram.getSize());
    // The editor already exists, so its box is refreshed to show the program the state restored.
    findChild<PresetBox> (reopenedEditor)->refresh();
    EXPECT_EQ (reopened.getCurrentProgram(), 2);
    EXPECT_EQ (findChild<PresetBox> (reopenedEditor)->getText(), "Morphing Pad");
}

// Save As asks for the category and author too, offering the ones saved with last, in this editor or
// a later one.
TEST_F (PresetFiles, SaveAsKeepsTheCategoryAndAuthorChosenAndOffersThemNextTime)
{
    // Collects the dialog's text editors in child order, the second being the author field, and
    // its category box.
    const auto fields = [this]
    {
        juce::Array<juce::TextEditor*> editors;
        for (auto* child : dialog().getChildren())
            if (auto* text = dynamic_cast<juce::TextEditor*> (child))
                editors.add (text);
        return std::pair (editors, findChild<juce::ComboBox> (dialog()));
    };

    ASSERT_TRUE (choose ("Save As..."));
    auto [editors, category] = fields();
    ASSERT_EQ (editors.size(), 2);
    ASSERT_NE (category, nullptr);
    EXPECT_EQ (category->getText(), "(none)");
    EXPECT_EQ (editors[1]->getText(), juce::SystemStats::getFullUserName()) << "first offered: the login name";
    // The category box lists (none) first, hence the offset of one.
    category->setSelectedItemIndex (Presets::categories().indexOf ("Keys") + 1, juce::sendNotificationSync);
    // Surrounding spaces are trimmed when saving: the file holds Ann.
    editors[1]->setText (" Ann ", false);
    typeName ("Glass Keys");
    EXPECT_FALSE (dialog().isVisible()) << dialog().text();

    const auto saved = PresetFile::read (presets.file ("Glass Keys"), Params::table());
    ASSERT_TRUE (saved.preset.has_value()) << saved.error;
    EXPECT_EQ (saved.preset->category, "Keys");
    EXPECT_EQ (saved.preset->author, "Ann");

    // A fresh editor still offers the category and author saved last.
    editor = std::make_unique<NimboEditor> (processor);
    ASSERT_TRUE (choose ("Save As..."));
    std::tie (editors, category) = fields();
    EXPECT_EQ (category->getText(), "Keys");
    EXPECT_EQ (editors[1]->getText(), "Ann");
}
