#include "EditorHarness.h"
#include "ExpectedParameters.h"
#include "Pixels.h"
#include "PresetHarness.h"
#include "compare/CompareBar.h"
#include "editor/EffectsPage.h"
#include "learn/LearnOverlay.h"
#include "presets/FactorySounds.h"
#include "ui/FilePanel.h"
#include "ui/InlineDialog.h"
#include "ui/LabeledCombo.h"
#include "ui/LabeledKnob.h"
#include "ui/LumLookAndFeel.h"
#include "ui/MeterComponent.h"
#include "ui/ScopeView.h"
#include "ui/SettingsMenu.h"
#include "ui/Theme.h"
#include "ui/TwoStateSwitch.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <cmath>

namespace
{
// The grid as a user reads it, left to right and top to bottom: the parameters in host order.
const auto& grid = expectedParameters;
constexpr int numControls = expectedGridCount;
constexpr int presetBoxIndex = numControls;

bool isChoice (int index)
{
    return grid[index].isChoice();
}
constexpr int meterIndex = numControls + 1;
constexpr int keyboardIndex = numControls + 2;
constexpr int bandIndex = numControls + 3;
constexpr int qualitySwitchIndex = numControls + 4;
constexpr int settingsMenuIndex = numControls + 5;
constexpr int mpeSignIndex = numControls + 6;
constexpr int browseIndex = numControls + 7;
constexpr int previousIndex = numControls + 8;
constexpr int nextIndex = numControls + 9;
constexpr int compareIndex = numControls + 10;
constexpr int pageSwitchIndex = numControls + 11;
constexpr int effectsPageIndex = numControls + 12;
constexpr int learnOverlayIndex = numControls + 13;
constexpr int browserIndex = numControls + 14;
constexpr int filePanelIndex = numControls + 15;
constexpr int dialogIndex = numControls + 16;

int indexOf (const juce::String& paramId)
{
    for (int i = 0; i < numControls; ++i)
        if (paramId == grid[i].id)
            return i;
    return -1;
}

struct Editor : testing::Test
{
    ScopedPresetFolder presetFolder; // empty: the box lists the factory sounds only
    CountingProcessor processor;
    std::unique_ptr<NimboEditor> editor;

    void open() { editor = std::make_unique<NimboEditor> (processor); }

    juce::Component& child (int index) { return *canvasOf (*editor).getChildComponent (index); }
    juce::Slider& knobSlider (int index) { return *findChild<juce::Slider> (child (index)); }
    juce::ComboBox& choiceBox (int index) { return *findChild<juce::ComboBox> (child (index)); }
    juce::ComboBox& presetBox() { return dynamic_cast<juce::ComboBox&> (child (presetBoxIndex)); }

    // What the pop-up menu does when the user picks an item: it tells the item, then sets the box.
    void choosePreset (int id)
    {
        for (juce::PopupMenu::MenuItemIterator item (*presetBox().getRootMenu()); item.next();)
            if (item.getItem().itemID == id && item.getItem().customCallback != nullptr)
                item.getItem().customCallback->menuItemTriggered();
        presetBox().setSelectedId (id);
    }

    juce::Image render()
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }
};
} // namespace

TEST_F (Editor, HoldsOneCaptionedControlPerParameterThenPresetBoxMeterKeyboardBandQualitySwitchSettingsAndBrowser)
{
    open();
    ASSERT_EQ (canvasOf (*editor).getNumChildComponents(), numControls + 17);
    EXPECT_EQ (processor.getParameters().size(), expectedParameterCount) << "the effects' controls are on their own page";

    for (int i = 0; i < numControls; ++i)
    {
        SCOPED_TRACE (grid[i].id);
        const bool isCombo = dynamic_cast<lum::ui::LabeledCombo*> (&child (i)) != nullptr;
        const bool isKnob = dynamic_cast<lum::ui::LabeledKnob*> (&child (i)) != nullptr;
        EXPECT_EQ (isCombo, isChoice (i));
        EXPECT_EQ (isKnob, ! isChoice (i));
        EXPECT_EQ (findChild<juce::Label> (child (i))->getText(), juce::String (grid[i].caption));

        // The control is bound to the parameter created in this position.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->paramID, grid[i].id);
    }

    EXPECT_NE (dynamic_cast<juce::ComboBox*> (&child (presetBoxIndex)), nullptr);
    EXPECT_NE (dynamic_cast<lum::ui::MeterComponent*> (&child (meterIndex)), nullptr);
    auto* keyboard = dynamic_cast<juce::MidiKeyboardComponent*> (&child (keyboardIndex));
    ASSERT_NE (keyboard, nullptr);
    EXPECT_EQ (keyboard->getLowestVisibleKey(), 36);
    EXPECT_EQ (keyboard->getKeyWidth(), 20.0f);
    EXPECT_EQ (keyboard->getOrientation(), juce::MidiKeyboardComponent::horizontalKeyboard);
    EXPECT_NE (dynamic_cast<DisplayBand*> (&child (bandIndex)), nullptr);
    EXPECT_NE (dynamic_cast<lum::ui::SettingsMenu*> (&child (settingsMenuIndex)), nullptr);
    EXPECT_NE (dynamic_cast<MpeMenu*> (&child (mpeSignIndex)), nullptr);
    for (auto [index, caption] : { std::pair (browseIndex, "BROWSE"), std::pair (previousIndex, "<"), std::pair (nextIndex, ">") })
        EXPECT_EQ (dynamic_cast<juce::TextButton&> (child (index)).getButtonText(), caption);
    // On top of everything, hidden until they ask something: a refusal's message over the files and
    // the browser.
    EXPECT_NE (dynamic_cast<CompareBar*> (&child (compareIndex)), nullptr);
    // The page switch, and the effects' page under the first until the switch turns to it.
    EXPECT_NE (dynamic_cast<lum::ui::TwoStateSwitch*> (&child (pageSwitchIndex)), nullptr);
    EXPECT_NE (dynamic_cast<EffectsPage*> (&child (effectsPageIndex)), nullptr);
    EXPECT_FALSE (child (effectsPageIndex).isVisible());
    EXPECT_NE (dynamic_cast<LearnOverlay*> (&child (learnOverlayIndex)), nullptr);
    bool clicks = true, childClicks = true;
    child (learnOverlayIndex).getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "the learning outline must not take the controls' clicks";
    EXPECT_NE (dynamic_cast<SoundBrowser*> (&child (browserIndex)), nullptr);
    EXPECT_FALSE (child (browserIndex).isVisible());
    EXPECT_NE (dynamic_cast<lum::ui::FilePanel*> (&child (filePanelIndex)), nullptr);
    EXPECT_FALSE (child (filePanelIndex).isVisible());
    EXPECT_NE (dynamic_cast<lum::ui::InlineDialog*> (&child (dialogIndex)), nullptr);
    EXPECT_FALSE (child (dialogIndex).isVisible());

    EXPECT_NE (dynamic_cast<lum::ui::LumLookAndFeel*> (&editor->getLookAndFeel()), nullptr);
    EXPECT_EQ (editor->getWidth(), 900);
    EXPECT_EQ (editor->getHeight(), 660);
    EXPECT_TRUE (editor->isResizable());
}

// The design is laid out once; a window resized by its corner shows it at the zoom its width sets,
// within the smallest and largest zoom and at the design's shape.
TEST_F (Editor, TheDesignKeepsItsLayoutAndTheWindowsWidthSetsTheZoom)
{
    const struct
    {
        int width, height;       // asked for
        juce::Rectangle<int> shown; // the window's size after the constrainer
        float zoom;
    } cases[] = {
        { 900, 660, { 0, 0, 900, 660 }, 1.0f },
        { 1350, 990, { 0, 0, 1350, 990 }, 1.5f },
        { 1800, 500, { 0, 0, 1800, 1320 }, 2.0f }, // the shape is kept
        { 300, 220, { 0, 0, 675, 495 }, 0.75f },   // no smaller than 75 %
        { 4000, 3000, { 0, 0, 2700, 1980 }, 3.0f }, // no larger than 300 %
    };

    open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor->getConstrainer()->setBoundsForComponent (editor.get(), { c.width, c.height }, false, false, true, true);
        EXPECT_EQ (editor->getLocalBounds(), c.shown);
        EXPECT_FLOAT_EQ (editor->zoom(), c.zoom);

        // In design pixels nothing moves; on the window everything is scaled.
        EXPECT_EQ (child (presetBoxIndex).getBounds(), juce::Rectangle<int> (702, 32, 156, 28));
        EXPECT_EQ (child (keyboardIndex).getBounds(), juce::Rectangle<int> (18, 574, 864, 62));
        const auto onWindow = editor->getLocalArea (&child (presetBoxIndex), child (presetBoxIndex).getLocalBounds().toFloat());
        EXPECT_FLOAT_EQ (onWindow.getX(), 702.0f * c.zoom);
        EXPECT_FLOAT_EQ (onWindow.getRight(), 858.0f * c.zoom);
        for (int i = 0; i < numControls; ++i)
            EXPECT_EQ (child (i).getBounds(), juce::Rectangle<int> (18 + 86 * (i % 10), 80 + 90 * (i / 10), 86, 90)) << grid[i].id;
    }
}

TEST_F (Editor, GridRowsBreakAfterTenControlsAtTheFixedSize)
{
    struct Case
    {
        int index;
        juce::Point<int> topLeft;
    };
    const Case cases[] = { { 0, { 18, 80 } }, { 9, { 792, 80 } }, { 10, { 18, 170 } },
                           { 29, { 792, 260 } }, { 30, { 18, 350 } }, { 31, { 104, 350 } }, { 35, { 448, 350 } } };

    open();
    for (const auto& c : cases)
        EXPECT_EQ (child (c.index).getPosition(), c.topLeft) << grid[c.index].id;

    for (int i = 0; i < 30; ++i)
        EXPECT_LT (child (i).getY(), 350) << "A.GATE shares its row with " << grid[i].id;
    EXPECT_EQ (child (9).getRight(), 878);

    // The playing controls share A.GATE's row, so the band still fills the width between that row (ending at
    // 440) and the keyboard (starting at 574).
    for (int i = 31; i < numControls; ++i)
        EXPECT_EQ (child (i).getY(), 350) << grid[i].id;
    EXPECT_EQ (child (bandIndex).getBounds(), juce::Rectangle<int> (18, 444, 864, 120));
}

TEST_F (Editor, ControlsAndParametersFollowEachOther)
{
    open();
    pumpMessages();

    // From the controls to the parameters.
    knobSlider (indexOf ("glide")).setValue (0.5, juce::sendNotificationSync);
    choiceBox (indexOf ("fmode")).setSelectedId (3);
    pumpMessages();
    EXPECT_NEAR (plainValue (processor, "glide"), 0.5f, 1e-3f);
    EXPECT_EQ (plainValue (processor, "fmode"), 2.0f);

    // From the host to the controls.
    struct Case
    {
        const char* paramId;
        float plain;
    };
    const Case cases[] = { { "unison", 5.0f }, { "arpon", 1.0f }, { "arpoct", 3.0f },
                           { "detune", 0.75f }, { "arpmode", 3.0f }, { "arprate", 0.0f } };
    for (const auto& c : cases)
        setFromHost (processor, c.paramId, c.plain);
    pumpMessages();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paramId);
        const auto index = indexOf (c.paramId);
        if (isChoice (index))
            EXPECT_EQ (choiceBox (index).getSelectedId(), (int) c.plain + 1);
        else
            EXPECT_NEAR (knobSlider (index).getValue(), c.plain, 1e-3);
    }
}

TEST_F (Editor, ChoiceBoxesListExactlyTheirParametersChoices)
{
    open();
    for (int i = 0; i < numControls; ++i)
    {
        if (! isChoice (i))
            continue;

        SCOPED_TRACE (grid[i].id);
        auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (grid[i].id));
        ASSERT_NE (parameter, nullptr);
        auto& box = choiceBox (i);
        ASSERT_EQ (box.getNumItems(), parameter->choices.size());
        for (int item = 0; item < box.getNumItems(); ++item)
        {
            EXPECT_EQ (box.getItemId (item), item + 1);
            EXPECT_EQ (box.getItemText (item), parameter->choices[item]);
        }
    }
    EXPECT_EQ (choiceBox (indexOf ("arprate")).getText(), "1/16");
}

TEST_F (Editor, PresetBoxListsTheFactorySoundsAndOpeningLoadsNone)
{
    processor.setCurrentProgram (4);
    processor.programSelections = 0;
    setFromHost (processor, "cutoff", 345.0f); // changed after the program, so a reload would undo it

    open();
    pumpMessages();

    const auto& presets = Presets::getFactoryPresets();
    ASSERT_EQ (presets.size(), 8u);
    // The factory sounds, then the actions; rename and delete are not offered for a factory sound.
    ASSERT_EQ (presetBox().getNumItems(), 11);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (presetBox().getItemId (i), i + 1);
        EXPECT_EQ (presetBox().getItemText (i), presets[(size_t) i].name);
    }
    EXPECT_EQ (presetBox().getItemText (8), "Browse...");
    EXPECT_EQ (presetBox().getItemText (9), "Save As...");
    EXPECT_EQ (presetBox().getItemText (10), "Open Presets Folder");
    // The cutoff changed after the program: the box names the program and marks the change.
    EXPECT_EQ (presetBox().getText(), presets[4].name + " *");
    EXPECT_EQ (processor.programSelections, 0);
    EXPECT_NEAR (plainValue (processor, "cutoff"), 345.0f, 0.5f);
}

TEST_F (Editor, ChoosingTheThirdPresetLoadsItOnceAndTheKnobsFollow)
{
    open();
    pumpMessages();

    choosePreset (3);
    pumpMessages();

    EXPECT_EQ (processor.programSelections, 1);
    EXPECT_EQ (processor.getCurrentProgram(), 2);

    const auto& preset = Presets::getFactoryPresets()[2];
    ASSERT_FALSE (preset.values.empty());
    for (const auto& [paramId, value] : preset.values)
    {
        SCOPED_TRACE (paramId);
        auto* parameter = processor.apvts.getParameter (paramId);
        const auto shown = parameter->convertFrom0to1 (parameter->convertTo0to1 (value));
        const auto index = indexOf (paramId);
        if (index < 0)
        {
            EXPECT_GE (processor.parameterSetter.indexOf (paramId), Params::firstEffectIndex) << "a control of the first page is missing";
            continue;
        }
        if (isChoice (index))
            EXPECT_EQ (choiceBox (index).getSelectedId(), (int) shown + 1);
        else
            EXPECT_NEAR (knobSlider (index).getValue(), shown, std::abs (shown) * 1e-3 + 1e-3);
    }
}

TEST_F (Editor, ChoosingTheShownPresetAgainReloadsIt)
{
    processor.setCurrentProgram (3);
    open();
    pumpMessages();
    setFromHost (processor, "cutoff", 345.0f);
    processor.programSelections = 0;

    choosePreset (4);
    pumpMessages();

    EXPECT_EQ (processor.programSelections, 1);
    EXPECT_EQ (presetBox().getSelectedId(), 4);
    EXPECT_NEAR (plainValue (processor, "cutoff"), 600.0f, 0.5f);
}

TEST_F (Editor, ClearingThePresetBoxLoadsNothing)
{
    open();
    presetBox().setSelectedId (0);
    pumpMessages();
    EXPECT_EQ (processor.programSelections, 0);
}

TEST_F (Editor, PaintsBackgroundGlowTitleAndAmberKnobArcs)
{
    const auto& theme = lum::ui::currentTheme();
    // A held note, so the picture shows the band's scope as a person playing would see it.
    processor.prepareToPlay (48000.0, 256);
    open();
    processor.keyboardState.noteOn (1, 57, 0.8f);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 60; ++block)
    {
        processor.processBlock (audio, midi);
        midi.clear();
        if (block % 8 == 7)
            pumpMessages (40);
    }
    pumpMessages (100);
    ASSERT_FALSE (findChild<lum::ui::ScopeView> (child (bandIndex))->isFlat());
    const auto image = render();
    ASSERT_EQ (image.getWidth(), 900);
    ASSERT_EQ (image.getHeight(), 660);

    // Kept with the build output so a person can look at it.
    juce::FileOutputStream out (buildDirectory().getChildFile ("editor.png"));
    out.setPosition (0);
    out.truncate();
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));

    // Beyond the glow's 270-pixel radius the window is plain background.
    for (auto corner : { juce::Point<int> (2, 657), juce::Point<int> (897, 657), juce::Point<int> (2, 2),
                         juce::Point<int> (897, 2) })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (corner.x, corner.y), theme.background, 0)) << corner.toString();

    // The glow's centre: background under accent2 at alpha 0x1a.
    const auto centre = theme.background.overlaidWith (theme.accent2.withAlpha ((juce::uint8) 0x1a));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (450, 110), centre, 2));
    // Halfway out it is fainter, but still teal.
    const auto halfway = image.getPixelAt (450 + 135, 110 - 36); // in the gap above the grid
    EXPECT_GT (halfway.getGreen(), theme.background.getGreen() + 3);
    EXPECT_LT (halfway.getGreen(), centre.getGreen() - 3);

    // The title: bright text where the layout leaves the header free.
    int titlePixels = 0;
    for (int y = 28; y < 58; ++y)
        for (int x = 20; x < 250; ++x)
            titlePixels += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (titlePixels, 100);

    // Every knob shows its value arc in the accent colour, halfway between its start and the value.
    for (int i = 0; i < numControls; ++i)
    {
        auto* parameter = processor.apvts.getParameter (grid[i].id);
        const auto proportion = parameter->getValue();
        if (isChoice (i) || proportion < 0.1f)
            continue;

        SCOPED_TRACE (grid[i].id);
        auto& slider = knobSlider (i);
        const auto area = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds.reduced (6)
                              .translated (child (i).getX() + slider.getX(), child (i).getY() + slider.getY())
                              .toFloat();
        const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
        const auto arcRadius = radius * (1.0f - theme.knobThickness / 2.0f);
        const auto angle = juce::degreesToRadians (216.0f + 288.0f * proportion / 2.0f);
        const auto x = area.getCentreX() + arcRadius * std::sin (angle);
        const auto y = area.getCentreY() - arcRadius * std::cos (angle);
        EXPECT_TRUE (coloursMatch (image.getPixelAt ((int) std::floor (x), (int) std::floor (y)), theme.accent, 3));
    }
}

// The header holds the A|B switch between the settings menu and the MPE sign, and the settings menu keeps room for its
// status line.
TEST_F (Editor, TheHeaderFitsEveryControl)
{
    open();
    const auto compare = child (compareIndex).getBounds();
    EXPECT_LE (compare.getRight(), child (mpeSignIndex).getX());
    EXPECT_LE (child (mpeSignIndex).getRight(), child (qualitySwitchIndex).getX());
    EXPECT_LE (child (settingsMenuIndex).getRight(), compare.getX());
    EXPECT_LT (compare.getBottom(), child (0).getY());
    EXPECT_GE (compare.getWidth(), 48);
    // The menu's button is 84 pixels: at least 60 are left for the line saying what is set.
    EXPECT_GE (child (settingsMenuIndex).getWidth(), 84 + 4 + 60);
}

// The quality switch sits in the header between the title and the meter; a click sets the quality,
// and a state restored while the window is open moves the switch.
TEST_F (Editor, QualitySwitchSetsAndFollowsTheQuality)
{
    open();
    auto* qualitySwitch = dynamic_cast<lum::ui::TwoStateSwitch*> (&child (qualitySwitchIndex));
    ASSERT_NE (qualitySwitch, nullptr);
    const auto bounds = qualitySwitch->getBounds();
    EXPECT_GE (bounds.getX(), 250);
    EXPECT_LE (bounds.getRight(), child (meterIndex).getX());
    EXPECT_LT (bounds.getBottom(), child (0).getY());
    EXPECT_FALSE (qualitySwitch->isOn());

    const auto centre = qualitySwitch->getLocalBounds().getCentre().toFloat();
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent click (mouse, centre, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, qualitySwitch, qualitySwitch,
                                  juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false);
    qualitySwitch->mouseUp (click);
    EXPECT_EQ (processor.getQuality(), NimboProcessor::Quality::high);
    EXPECT_TRUE (qualitySwitch->isOn());

    NimboProcessor standard;
    juce::MemoryBlock block;
    standard.getStateInformation (block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    pumpMessages();
    EXPECT_EQ (processor.getQuality(), NimboProcessor::Quality::standard);
    EXPECT_FALSE (qualitySwitch->isOn());
}
