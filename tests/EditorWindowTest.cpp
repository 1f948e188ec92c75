#include "WindowHarness.h"
#include "editor/SoundBrowser.h"
#include "ui/InlineDialog.h"
#include "ui/MeterComponent.h"

#include <thread>

namespace
{
using namespace WindowHarness;

struct CountingEditor : NimboEditor
{
    using NimboEditor::NimboEditor;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        NimboEditor::paint (g);
    }
    int paints = 0;
};
} // namespace

TEST (EditorWindow, OpensInARealWindowAtItsFixedSize)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";

    NimboProcessor processor;
    auto editor = openAsHost (processor);
    const auto clientShot = buildDirectory().getChildFile ("editor-window-client.png");
    const auto windowId = showInWindow (*editor, clientShot);
    ASSERT_TRUE (windowId.isNotEmpty());

    auto* peer = editor->getPeer();
    const auto shot = juce::ImageFileFormat::loadFrom (clientShot);

    EXPECT_EQ (peer->getBounds().getWidth(), 900);
    EXPECT_EQ (peer->getBounds().getHeight(), 660);
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getWidth(), 900);
    EXPECT_EQ (shot.getHeight(), 660);
    EXPECT_TRUE (coloursMatch (shot.getPixelAt (2, 657), lum::ui::currentTheme().background, 0));
    EXPECT_TRUE (coloursMatch (shot.getPixelAt (450, 110), glowCentre(), 3));

    int titlePixels = 0;
    for (int y = 28; y < 58; ++y)
        for (int x = 20; x < 250; ++x)
            titlePixels += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (titlePixels, 100);

    // The whole screen, title bar and all, for a person to look at.
    EXPECT_TRUE (grab ("root", buildDirectory().getChildFile ("editor-window.png")).isValid());
}

// Nothing is painted while nothing changes; what changes repaints only itself, and the window then shows
// exactly what a fresh paint of the whole editor draws, with no stale pixel anywhere.
TEST (EditorWindow, PaintsNothingWhileIdleAndNeverLeavesAStalePixel)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";

    NimboProcessor processor;
    CountingEditor editor (processor);
    const auto clientShot = buildDirectory().getChildFile ("editor-window-changes.png");
    const auto windowId = showInWindow (editor, clientShot);
    ASSERT_TRUE (windowId.isNotEmpty());
    const auto* meter = findChild<lum::ui::MeterComponent> (editor);
    ASSERT_NE (meter, nullptr);

    // Once the meter's clock sleeps, an editor watched for a second paints nothing.
    ASSERT_TRUE (waitUntil ([&] { return ! meter->isTimerRunning(); })) << "a silent meter kept polling";
    const auto settled = editor.paints;
    pumpMessages (1000);
    EXPECT_EQ (editor.paints, settled) << "an idle editor repainted";

    setFromHost (processor, "cutoff", 1000.0f);
    setFromHost (processor, "fmode", 2.0f);
    setFromHost (processor, "arpon", 1.0f);
    processor.keyboardState.noteOn (1, 60, 1.0f);
    processor.meterLevels.output.store (0.95f);
    processor.editorWake.heard (0.95f); // as a block ends
    ASSERT_TRUE (waitUntil ([&] { return meter->displayedValue() > 0.3f; })) << "the level did not wake the meter";
    // The meter falls out of sight and stops painting: its last paint must have left no bar behind.
    processor.meterLevels.output.store (0.0f);
    ASSERT_TRUE (waitUntil ([&] { return ! meter->isTimerRunning(); })) << "a silent meter kept polling";
    EXPECT_GT (meter->displayedValue(), 0.0f);
    const auto fallen = editor.paints;
    pumpMessages (500);
    EXPECT_EQ (editor.paints, fallen) << "a silent meter kept the editor painting";

    // A control painted alone rounds a few of its anti-aliased edge pixels one level apart from the same
    // control painted with the whole window; anything stale would be far more than that.
    const auto fresh = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    juce::Image shown;
    waitUntil ([&] { shown = grab (windowId, clientShot); return showsTheEditor (shown) && samePixels (shown, fresh, 2); });
    ASSERT_TRUE (showsTheEditor (shown));
    EXPECT_TRUE (samePixels (shown, fresh, 2));
}

// An untouched editor's meter sleeps, and a note that a host plays on its own thread wakes it.
TEST (EditorWindow, MeterSleepsInSilenceAndWakesForANote)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";

    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto editor = openAsHost (processor);
    ASSERT_TRUE (showInWindow (*editor, buildDirectory().getChildFile ("editor-window-asleep.png")).isNotEmpty());
    auto* meter = findChild<lum::ui::MeterComponent> (*editor);
    ASSERT_NE (meter, nullptr);

    ASSERT_TRUE (waitUntil ([&] { return ! meter->isTimerRunning(); })) << "a silent meter kept polling";

    std::thread host ([&processor]
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        for (int block = 0; block < 40; ++block) // past the default sound's attack
        {
            processor.processBlock (audio, midi);
            midi.clear();
        }
    });
    host.join();

    // By now the note peaks above -26 dBFS; a bar at 0.3 stands for -42 dBFS.
    EXPECT_TRUE (waitUntil ([&] { return meter->displayedValue() > 0.3f; })) << "the note did not wake the meter";
    EXPECT_TRUE (meter->isTimerRunning());
}

// A live text box keeps the desktop's mouse clock ticking ten times a second, so the search and name
// boxes exist only while the browser or a dialog that asks for a name is open.
TEST (EditorWindow, HoldsNoTextBoxWhileNothingAsksForText)
{
    const auto textBoxes = [] (juce::Component& root)
    {
        std::function<int (juce::Component&)> count = [&count] (juce::Component& parent)
        {
            auto found = 0;
            for (auto* child : parent.getChildren())
                found += (dynamic_cast<juce::TextEditor*> (child) != nullptr ? 1 : 0) + count (*child);
            return found;
        };
        return count (root);
    };
    // The boxes go once the event that hid them has been handled.
    const auto gone = [&] (juce::Component& root) { return waitUntil ([&] { return textBoxes (root) == 0; }); };

    NimboProcessor processor;
    auto editor = openAsHost (processor);
    EXPECT_EQ (textBoxes (*editor), 0);

    auto& browser = *findChild<SoundBrowser> (*editor);
    browser.open();
    EXPECT_EQ (textBoxes (*editor), 1) << "the search box";
    browser.close();
    EXPECT_TRUE (gone (*editor));

    auto& dialog = *findChild<lum::ui::InlineDialog> (*editor);
    dialog.askForName ("Name?", "Pad", [] (const juce::String&) {});
    EXPECT_EQ (textBoxes (*editor), 1) << "the name box";
    dialog.dismiss();
    EXPECT_TRUE (gone (*editor));
}
