#include "PresetHarness.h"
#include "WindowHarness.h"
#include "editor/PresetBox.h"
#include "ui/LabeledKnob.h"

// The preset box, the mark and undo as a musician meets them: a real window on the X display, real
// clicks, typed names and keys.
namespace
{
using namespace WindowHarness;

struct EditorPresetWindow : testing::Test
{
    ScopedPresetFolder presets;
    NimboProcessor processor;
    std::unique_ptr<NimboEditor> editor;
    juce::String windowId;

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";
    }

    void show()
    {
        editor = std::make_unique<NimboEditor> (processor);
        windowId = showInWindow (*editor, buildDirectory().getChildFile ("editor-presets-client.png"));
        ASSERT_TRUE (windowId.isNotEmpty());
    }

    PresetBox& box() { return *findChild<PresetBox> (*editor); }
    lum::ui::InlineDialog& dialog() { return *findChild<lum::ui::InlineDialog> (*editor); }
    juce::Slider& knob (int index) { return *findChild<juce::Slider> (*canvasOf (*editor).getChildComponent (index)); }

    void clickButton (const juce::String& text)
    {
        auto* button = findOnScreen (text);
        ASSERT_NE (button, nullptr) << text.toStdString();
        click (*button);
    }

    void saveAs (const juce::String& name)
    {
        ASSERT_TRUE (chooseFromBox (box(), "Save As..."));
        ASSERT_TRUE (dialog().isVisible());
        press ("ctrl+a");
        type (name);
        press ("Return");
    }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // The box's name and mark follow the sound on the message thread.
    bool boxShows (const juce::String& text)
    {
        return waitUntil ([&] { return box().getText() == text; });
    }
};
} // namespace

TEST_F (EditorPresetWindow, ASoundSavedFromTheWindowIsListedMarkedWhenChangedAndLoadsBack)
{
    setFromHost (processor, "cutoff", 1234.0f);
    setFromHost (processor, "morph2", 0.3f);
    setFromHost (processor, "unison", 3.0f);
    show();

    saveAs ("Night Drive");
    ASSERT_TRUE (presets.file ("Night Drive").existsAsFile());
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_EQ (box().getText(), "Night Drive");

    // Every parameter of the instrument is in the file, as it sounded.
    const auto saved = PresetFile::read (presets.file ("Night Drive"), Params::table());
    ASSERT_TRUE (saved.preset.has_value()) << saved.error;
    EXPECT_EQ (saved.preset->name, "Night Drive");
    ASSERT_EQ (saved.preset->values.size(), Params::table().size());
    for (const auto& [id, plain] : saved.preset->values)
        EXPECT_EQ (plain, value (id.toRawUTF8())) << id;

    // Automation changes the sound: the box marks it; choosing the preset again loads it back.
    setFromHost (processor, "cutoff", 400.0f);
    EXPECT_TRUE (boxShows ("Night Drive *")) << box().getText();
    ASSERT_TRUE (chooseFromBox (box(), "Night Drive"));
    EXPECT_NEAR (value ("cutoff"), 1234.0f, 0.5f);
    EXPECT_EQ (box().getText(), "Night Drive");

    // A factory sound first, then the user's presets sorted by name; a file copied in by hand is
    // listed the next time the box opens.
    ASSERT_TRUE (presets.file ("Night Drive").copyFileTo (presets.file ("Airy Bells")));
    ASSERT_TRUE (chooseFromBox (box(), "Airy Bells"));
    EXPECT_EQ (box().getText(), "Airy Bells");
    juce::StringArray listed;
    for (juce::PopupMenu::MenuItemIterator item (*box().getRootMenu()); item.next();)
        if (item.getItem().itemID != 0)
            listed.add (item.getItem().text);
    EXPECT_EQ (listed.indexOf ("Nimbo Lead"), 0);
    EXPECT_EQ (listed.indexOf ("Airy Bells"), processor.getNumPrograms());
    EXPECT_EQ (listed.indexOf ("Night Drive"), processor.getNumPrograms() + 1);
    EXPECT_TRUE (listed.contains ("Rename...") && listed.contains ("Delete") && listed.contains ("Open Presets Folder"));

    // Saving over a name asks first; the answer Cancel keeps the file, OK replaces it and clears the mark.
    setFromHost (processor, "cutoff", 777.0f);
    EXPECT_TRUE (boxShows ("Airy Bells *")) << box().getText();
    saveAs ("Night Drive");
    EXPECT_TRUE (dialog().isVisible());
    EXPECT_TRUE (dialog().text().contains ("Replace"));
    clickButton ("Cancel");
    EXPECT_FALSE (dialog().isVisible());
    EXPECT_NEAR (PresetFile::read (presets.file ("Night Drive"), Params::table()).preset->values[Params::cutoff].second, 1234.0f, 0.01f);
    saveAs ("Night Drive");
    clickButton ("OK");
    EXPECT_NEAR (PresetFile::read (presets.file ("Night Drive"), Params::table()).preset->values[Params::cutoff].second, 777.0f, 0.01f);
    EXPECT_EQ (box().getText(), "Night Drive");

    // Rename and delete act on the loaded user preset.
    ASSERT_TRUE (chooseFromBox (box(), "Rename..."));
    press ("ctrl+a");
    type ("Night Ride");
    press ("Return");
    EXPECT_FALSE (presets.file ("Night Drive").exists());
    EXPECT_TRUE (presets.file ("Night Ride").existsAsFile());
    EXPECT_EQ (box().getText(), "Night Ride");
    ASSERT_TRUE (chooseFromBox (box(), "Delete"));
    clickButton ("OK");
    EXPECT_FALSE (presets.file ("Night Ride").exists());
    EXPECT_TRUE (presets.file ("Airy Bells").existsAsFile());
    EXPECT_NEAR (value ("cutoff"), 777.0f, 0.5f) << "deleting a preset changed the sound";

    // For a person to look at, and for the README: the open box with the user's presets.
    saveAs ("Velvet Strings");
    saveAs ("Glass Choir");
    click (box());
    const auto screen = grab ("root", buildDirectory().getChildFile ("preset-box-screen.png"));
    ASSERT_TRUE (screen.isValid());
    // The window with its title bar, and the menu where it reaches past the window's edge.
    auto window = editor->getScreenBounds().withTrimmedTop (-24);
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* shown = juce::Desktop::getInstance().getComponent (i); shown->isShowing())
            window = window.getUnion (shown->getScreenBounds().expanded (2));
    juce::FileOutputStream out (buildDirectory().getChildFile ("preset-box.png"));
    out.setPosition (0);
    out.truncate();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (screen.getClippedImage (window), out));
    press ("Escape");
}

TEST_F (EditorPresetWindow, TheMarkFollowsTheSoundWhenTheEditorOpensAgain)
{
    processor.setCurrentProgram (3);
    setFromHost (processor, "reso", 0.2f);
    show();
    EXPECT_EQ (box().getText(), "Acid Nimbo *");

    editor.reset();
    setFromHost (processor, "reso", 0.75f); // back to what the program set
    show();
    EXPECT_EQ (box().getText(), "Acid Nimbo");
}

// A drag is one step, a load is one step; automation in between is never undone.
TEST_F (EditorPresetWindow, UndoAndRedoWhatTheMusicianDidWithTheKeysTheWindowTakes)
{
    show();
    const auto cutoffBefore = value ("cutoff");
    const auto centre = knob (Params::cutoff).getScreenBounds().getCentre();
    runAndWait ({ "xdotool", "mousemove", "--sync", juce::String (centre.x), juce::String (centre.y), "mousedown", "1",
                  "mousemove", "--sync", juce::String (centre.x), juce::String (centre.y - 10), "mousemove", "--sync",
                  juce::String (centre.x), juce::String (centre.y - 20), "mouseup", "1" });
    // Released, the knob has taken every step of the drag.
    waitUntil ([&] { return value ("cutoff") > cutoffBefore * 1.05f && ! knob (Params::cutoff).isMouseButtonDown(); });
    const auto cutoffDragged = value ("cutoff");
    ASSERT_GT (cutoffDragged, cutoffBefore * 1.05f) << "the drag did not reach the knob";
    ASSERT_LT (cutoffDragged, 20000.0f);

    setFromHost (processor, "lforate", 3.0f);
    ASSERT_TRUE (chooseFromBox (box(), "FM Growl"));
    ASSERT_NEAR (value ("cutoff"), 2500.0f, 0.5f);

    click (*editor, juce::Point<int> (100, 40)); // on the title: the keys go to the window with the focus
    press ("ctrl+z"); // the load, and the name of the sound loaded before
    EXPECT_NEAR (value ("cutoff"), cutoffDragged, 0.5f);
    EXPECT_TRUE (boxShows ("Nimbo Lead *")) << box().getText();
    EXPECT_NEAR (value ("lforate"), 3.0f, 1e-4f);
    press ("ctrl+z"); // the drag
    EXPECT_NEAR (value ("cutoff"), cutoffBefore, 0.5f);
    EXPECT_NEAR (value ("lforate"), 3.0f, 1e-4f) << "automation was undone";
    press ("ctrl+z"); // nothing more
    EXPECT_NEAR (value ("cutoff"), cutoffBefore, 0.5f);

    press ("ctrl+shift+z");
    EXPECT_NEAR (value ("cutoff"), cutoffDragged, 0.5f);
    press ("ctrl+y");
    EXPECT_NEAR (value ("cutoff"), 2500.0f, 0.5f);
    EXPECT_NEAR (value ("o2coarse"), -12.0f, 1e-4f);
    EXPECT_TRUE (boxShows ("FM Growl")) << box().getText();

    // The knob shows what undo left.
    press ("ctrl+z");
    waitUntil ([&] { return std::abs (knob (Params::cutoff).getValue() - cutoffDragged) < 0.5; });
    EXPECT_NEAR (knob (Params::cutoff).getValue(), cutoffDragged, 0.5f);

    // A value typed into the box under a knob is one step too.
    auto& valueBox = *findChild<juce::Label> (knob (Params::reso));
    const auto resoBefore = value ("reso");
    click (valueBox);
    press ("ctrl+a");
    type ("0.8");
    press ("Return");
    ASSERT_NEAR (value ("reso"), 0.8f, 1e-4f);
    click (*editor, juce::Point<int> (100, 40));
    press ("ctrl+z");
    EXPECT_NEAR (value ("reso"), resoBefore, 1e-4f);

    // Every other key is left to the host.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (' ')));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z')));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 's')));
}
