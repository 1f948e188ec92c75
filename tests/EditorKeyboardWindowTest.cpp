#include "WindowHarness.h"
#include "compare/CompareBar.h"
#include "editor/PresetBox.h"
#include "params/ParamTable.h"
#include "ui/KnobSlider.h"
#include "ui/SettingsMenu.h"
#include "ui/TwoStateSwitch.h"

// The editor played without a mouse, with real key presses in a real window: Tab through every
// control, keys that move a knob, a value typed, a choice box opened, and undo.
namespace
{
using namespace WindowHarness;

struct EditorKeyboardWindow : testing::Test
{
    NimboProcessor processor;
    std::unique_ptr<NimboEditor> editor;

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";
        editor = std::make_unique<NimboEditor> (processor);
        ASSERT_TRUE (showInWindow (*editor, buildDirectory().getChildFile ("editor-keyboard-client.png")).isNotEmpty());
        // A click on the title gives the window the keyboard, as a musician's first click does.
        click (*editor, juce::Point<int> (60, 40));
    }

    // Which of the canvas's children holds the focus now.
    int focusedChild()
    {
        auto& canvas = canvasOf (*editor);
        for (int i = 0; i < canvas.getNumChildComponents(); ++i)
            if (canvas.getChildComponent (i)->hasKeyboardFocus (true))
                return i;
        return -1;
    }

    // Tab until the grid's first control has the focus, wherever the window's first click left it.
    void focusFirstControl()
    {
        for (int press = 0; press < 60 && focusedChild() != 0; ++press)
            WindowHarness::press ("Tab");
        ASSERT_EQ (focusedChild(), 0);
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
};
} // namespace

TEST_F (EditorKeyboardWindow, TabReachesEveryControlInTheGridsOrderThenTheHeader)
{
    auto& canvas = canvasOf (*editor);
    const auto indexOf = [&canvas] (juce::Component* child) { return canvas.getIndexOfChildComponent (child); };
    const auto button = [&canvas] (const char* text)
    {
        for (auto* child : canvas.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return (juce::Component*) b;
        return (juce::Component*) nullptr;
    };
    const auto controls = Params::firstEffectIndex; // the first page's grid; the effects have their own
    // After the grid: the header as it reads (the page switch beside the title, the A|B switch and its
    // copy arrow as one child), then the on-screen keyboard, then round to the grid.
    const auto compare = indexOf (findChild<CompareBar> (canvas));
    const auto pageSwitch = [&canvas]
    {
        for (auto* child : canvas.getChildren())
            if (dynamic_cast<lum::ui::TwoStateSwitch*> (child) != nullptr && child->getTitle() == "Page")
                return child;
        return (juce::Component*) nullptr;
    };
    const std::vector<int> header { indexOf (pageSwitch()), indexOf (findChild<lum::ui::SettingsMenu> (canvas)), compare, compare,
                                    indexOf (findChild<lum::ui::TwoStateSwitch> (canvas)),
                                    indexOf (button ("BROWSE")), indexOf (button ("<")), indexOf (findChild<PresetBox> (canvas)),
                                    indexOf (button (">")), indexOf (findChild<juce::MidiKeyboardComponent> (canvas)) };
    std::vector<int> expected;
    for (int i = 0; i < controls; ++i)
        expected.push_back (i);
    expected.insert (expected.end(), header.begin(), header.end());
    expected.push_back (0);

    focusFirstControl();
    std::vector<int> reached { focusedChild() };
    while (reached.size() < expected.size())
    {
        press ("Tab");
        reached.push_back (focusedChild());
    }
    EXPECT_EQ (reached, expected);

    press ("shift+Tab");
    EXPECT_EQ (focusedChild(), header.back()) << "Shift+Tab goes back";
}

TEST_F (EditorKeyboardWindow, KeysMoveTheFocusedKnobTypeItsValueOpenAChoiceAndUndoAMove)
{
    // The first knob of the grid, the first oscillator's morph.
    focusFirstControl();
    auto& morph = parameter ("morph1");

    const struct
    {
        const char* keys;
        float expected; // the parameter's normalised value after
    } moves[] = {
        { "Home", 0.0f },
        { "Up", 0.01f },
        { "Right", 0.02f },
        { "Prior", 0.12f }, // Page Up
        { "Down", 0.11f },
        { "Next", 0.01f },  // Page Down
        { "End", 1.0f },
        { "Delete", morph.getDefaultValue() },
    };
    for (const auto& m : moves)
    {
        WindowHarness::press (m.keys);
        EXPECT_NEAR (morph.getValue(), m.expected, 1.0e-3f) << m.keys;
    }

    // Ctrl+Z undoes the last key move, one at a time.
    WindowHarness::press ("ctrl+z");
    EXPECT_NEAR (morph.getValue(), 1.0f, 1.0e-3f);
    WindowHarness::press ("ctrl+z");
    EXPECT_NEAR (morph.getValue(), 0.01f, 1.0e-3f);

    // Enter opens the value box for typing; Return takes the value.
    WindowHarness::press ("Return");
    auto* box = findChild<juce::TextEditor> (*canvasOf (*editor).getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->hasKeyboardFocus (false));
    WindowHarness::press ("ctrl+a");
    type ("0.25");
    WindowHarness::press ("Return");
    EXPECT_NEAR (morph.getValue(), 0.25f, 1.0e-3f);

    // A knob of a few steps moves one step at least: the unison count.
    auto& unison = parameter ("unison");
    const auto copies = unison.convertFrom0to1 (unison.getValue());
    for (int i = 0; i < 5; ++i)
        WindowHarness::press ("Tab");
    ASSERT_EQ (focusedChild(), 5);
    WindowHarness::press (copies > 1.0f ? "Down" : "Up");
    EXPECT_NEAR (unison.convertFrom0to1 (unison.getValue()), copies + (copies > 1.0f ? -1.0f : 1.0f), 1.0e-4f);

    // A choice box opens with Space; Escape closes it without a change.
    auto& mode = parameter ("fmode");
    const auto before = mode.getValue();
    for (int i = 0; i < 5; ++i)
        WindowHarness::press ("Tab");
    ASSERT_EQ (focusedChild(), 10);
    auto* choice = findChild<juce::ComboBox> (*canvasOf (*editor).getChildComponent (10));
    WindowHarness::press ("space");
    EXPECT_TRUE (choice->isPopupActive());
    WindowHarness::press ("Escape");
    EXPECT_FALSE (choice->isPopupActive());
    EXPECT_EQ (mode.getValue(), before);

    // Keys the editor has no use for go on to the host: neither a knob nor the window takes letters.
    auto* slider = findChild<lum::ui::KnobSlider> (*canvasOf (*editor).getChildComponent (0));
    ASSERT_NE (slider, nullptr);
    EXPECT_FALSE (slider->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('a')));
}
