#include "WindowHarness.h"
#include "compare/CompareBar.h"
#include "learn/LearnOverlay.h"

// MIDI learn and A/B as a musician meets them: a real window, real clicks and keys.
namespace
{
using namespace WindowHarness;

struct EditorLearnWindow : testing::Test
{
    NimboProcessor processor;
    std::unique_ptr<NimboEditor> editor;
    juce::String window;

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";
        processor.midiLearn.setMappings ({});
        processor.prepareToPlay (48000.0, 256);
        editor = std::make_unique<NimboEditor> (processor);
        window = showInWindow (*editor, shotFile());
        ASSERT_TRUE (window.isNotEmpty());
        // The title takes the click that a loaded machine may lose in a window just shown, and the
        // window takes the keyboard.
        click (*editor, juce::Point<int> (100, 40));
    }

    static juce::File shotFile() { return buildDirectory().getChildFile ("editor-learn-client.png"); }
    juce::Component& control (int index) { return *canvasOf (*editor).getChildComponent (index); }

    // Whether the screen shows the learning outline along the control's left edge, once the window has
    // shown what was expected or its deadline has passed: a sanitized build repaints slowly.
    bool outlined (int index, bool expected)
    {
        const auto edge = editor->getLocalArea (&control (index), juce::Rectangle<int> (2, 0, 1, control (index).getHeight()));
        const auto shown = [&]
        {
            const auto shot = grab (window, shotFile());
            return coloursMatch (shot.getPixelAt (edge.getX(), edge.getCentreY()), lum::ui::currentTheme().accentBright, 24);
        };
        return waitUntil ([&] { return shown() == expected; }) == expected;
    }

    void choose (const juce::String& item) { ASSERT_TRUE (clickMenuItem (item)) << item; }

    void moveController (int controller, int value)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), 0);
        processor.processBlock (buffer, midi);
    }

    float cutoff() { return processor.apvts.getParameter ("cutoff")->getValue(); }
};
} // namespace

// The knob's context menu learns a controller; the knob is outlined while it waits; Escape stops
// waiting; the menu then names the controller learned and forgets it.
TEST_F (EditorLearnWindow, AKnobLearnsFromItsContextMenu)
{
    const int cutoffIndex = Params::cutoff;
    EXPECT_FALSE (outlined (cutoffIndex, false));
    click (control (cutoffIndex), {}, 3);
    choose ("Learn MIDI CC");
    EXPECT_EQ (processor.midiLearn.learning(), "cutoff");
    EXPECT_TRUE (outlined (cutoffIndex, true));

    press ("Escape");
    EXPECT_EQ (processor.midiLearn.learning(), "");
    EXPECT_FALSE (outlined (cutoffIndex, false));

    click (control (cutoffIndex), {}, 3);
    choose ("Learn MIDI CC");
    moveController (74, 1);
    EXPECT_FALSE (outlined (cutoffIndex, false));
    moveController (74, 127);
    EXPECT_TRUE (waitUntil ([&] { return cutoff() == 1.0f; })) << "the learned controller left the cutoff at " << cutoff();

    click (control (cutoffIndex), {}, 3);
    EXPECT_NE (findOnScreen ("CC 74, channel any"), nullptr);
    choose ("Forget MIDI CC");
    EXPECT_TRUE (processor.midiLearn.mappings().empty());
}

// The context key opens the menu of the control with the keyboard focus; a second click stops waiting
// as Escape does, and so does closing the window.
TEST_F (EditorLearnWindow, ASecondClickStopsLearning)
{
    findChild<juce::ComboBox> (control (Params::fmode))->grabKeyboardFocus();
    press ("shift+F10");
    choose ("Learn MIDI CC");
    EXPECT_EQ (processor.midiLearn.learning(), "fmode");
    click (control (Params::fmode), juce::Point<int> (5, 5));
    EXPECT_EQ (processor.midiLearn.learning(), "");

    click (control (Params::fmode), {}, 3);
    choose ("Learn MIDI CC");
    EXPECT_EQ (processor.midiLearn.learning(), "fmode");
    editor.reset();
    EXPECT_EQ (processor.midiLearn.learning(), "");
}

// A|B: each slot keeps its sound, a switch is one step of undo, the arrow copies the shown slot.
TEST_F (EditorLearnWindow, SwitchingCopyingAndUndoingAB)
{
    auto& bar = *findChild<CompareBar> (*editor);
    auto& ab = *findChild<lum::ui::TwoStateSwitch> (bar);
    auto& copy = *findChild<juce::TextButton> (bar);
    auto* parameter = processor.apvts.getParameter ("cutoff");
    parameter->setValueNotifyingHost (0.2f);
    const auto a = cutoff();

    click (ab, juce::Point<int> (ab.getWidth() * 3 / 4, ab.getHeight() / 2));
    EXPECT_TRUE (processor.slots.showingB());
    EXPECT_EQ (cutoff(), a);
    parameter->setValueNotifyingHost (0.7f);
    const auto b = cutoff();

    click (ab, juce::Point<int> (ab.getWidth() / 4, ab.getHeight() / 2));
    EXPECT_FALSE (processor.slots.showingB());
    EXPECT_EQ (cutoff(), a);

    press ("ctrl+z");
    EXPECT_TRUE (processor.slots.showingB());
    EXPECT_TRUE (ab.isOn());
    EXPECT_EQ (cutoff(), b);

    EXPECT_EQ (copy.getButtonText(), juce::String::charToString (0x2190)); // from B to A
    click (copy);
    click (ab);
    EXPECT_FALSE (processor.slots.showingB());
    EXPECT_EQ (cutoff(), b);
}
