#include "EditorHarness.h"
#include "Pixels.h"
#include "ui/LabeledCombo.h"
#include "ui/LabeledKnob.h"
#include "ui/LumLookAndFeel.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
// Host-side record of gestures, as a DAW would log automation writes.
struct GestureLog : juce::AudioProcessorListener
{
    std::vector<juce::String> events;
    juce::AudioProcessor& processor;

    explicit GestureLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    juce::String idOf (int index) const
    {
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        return parameter != nullptr ? parameter->paramID : juce::String();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ("change " + idOf (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + idOf (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + idOf (index));
    }
};

juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downPosition,
             now,
             1,
             position != downPosition };
}

// Presses the left button on the component, drags it by the offset and lets go.
void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> offset)
{
    target.mouseDown (mouseEvent (target, from, from));
    target.mouseDrag (mouseEvent (target, from + offset, from));
    target.mouseUp (mouseEvent (target, from + offset, from));
}

juce::Slider& sliderOf (lum::ui::LabeledKnob& knob)
{
    return *findChild<juce::Slider> (knob);
}

juce::ComboBox& boxOf (lum::ui::LabeledCombo& combo)
{
    return *findChild<juce::ComboBox> (combo);
}

juce::StringArray itemsOf (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        EXPECT_EQ (box.getItemId (i), i + 1);
        items.add (box.getItemText (i));
    }
    return items;
}

// Colours of the solid caption pixels, drawn over nothing so that only the ink is left.
std::vector<juce::Colour> captionInk (juce::Component& control)
{
    lum::ui::LumLookAndFeel lookAndFeel;
    control.setLookAndFeel (&lookAndFeel);
    juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        control.paintEntireComponent (g, false);
    }
    control.setLookAndFeel (nullptr);

    std::vector<juce::Colour> ink;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() >= 0xc0)
                ink.push_back (image.getPixelAt (x, y).withAlpha ((juce::uint8) 0xff));
    return ink;
}

struct LabeledControls : testing::Test
{
    NimboProcessor processor;
};
} // namespace

TEST_F (LabeledControls, CaptionAndControlSplitTheCell)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> caption, slider, valueBox, box;
    };
    const Case cases[] = {
        { 90, { 0, 0, 86, 16 }, { 0, 16, 86, 74 }, { 7, 58, 72, 16 }, { 2, 34, 82, 48 } },
        { 10, { 0, 0, 86, 10 }, { 0, 10, 86, 0 }, { 7, 0, 72, 0 }, { 2, 28, 82, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        lum::ui::LabeledKnob knob (processor.apvts, "cutoff", "CUTOFF");
        lum::ui::LabeledCombo combo (processor.apvts, "fmode", "FILTER");
        knob.setSize (86, c.height);
        combo.setSize (86, c.height);

        EXPECT_EQ (findChild<juce::Label> (knob)->getBounds(), c.caption);
        EXPECT_EQ (sliderOf (knob).getBounds(), c.slider);
        EXPECT_EQ (findChild<juce::Label> (sliderOf (knob))->getBounds(), c.valueBox);
        EXPECT_EQ (findChild<juce::Label> (combo)->getBounds(), c.caption);
        EXPECT_EQ (boxOf (combo).getBounds(), c.box);
    }
}

TEST_F (LabeledControls, KnobIsARotaryDragWithATypeableValueBoxAndItsCaption)
{
    lum::ui::LabeledKnob knob (processor.apvts, "reso", "RESO");
    auto& slider = sliderOf (knob);

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (slider.isTextBoxEditable());
    EXPECT_EQ (findChild<juce::Label> (knob)->getText(), "RESO");
    EXPECT_NEAR (slider.getRotaryParameters().startAngleRadians, 1.2 * juce::MathConstants<double>::pi, 1e-5);
    EXPECT_NEAR (slider.getRotaryParameters().endAngleRadians, 2.8 * juce::MathConstants<double>::pi, 1e-5);
}

TEST_F (LabeledControls, DraggingAKnobUpSetsItsParameterInsideOneGesture)
{
    lum::ui::LabeledKnob knob (processor.apvts, "morph2", "MORPH 2");
    knob.setSize (86, 90);
    auto& slider = sliderOf (knob);
    auto* parameter = processor.apvts.getParameter ("morph2");
    const auto before = parameter->getValue();
    GestureLog log (processor);

    // A full sweep of the knob takes 250 pixels of drag; 50 pixels up is a fifth of it.
    drag (slider, { 43.0f, 30.0f }, { 0.0f, -50.0f });

    EXPECT_NEAR (parameter->getValue(), before + 0.2f, 0.01f);
    ASSERT_GE (log.events.size(), 3u);
    EXPECT_EQ (log.events.front(), "begin morph2");
    EXPECT_EQ (log.events.back(), "end morph2");
    for (size_t i = 1; i + 1 < log.events.size(); ++i)
        EXPECT_EQ (log.events[i], "change morph2");
}

TEST_F (LabeledControls, TypingIntoTheValueBoxSetsTheParameterThroughItsOwnText)
{
    // Each parameter starts at the plain value "before"; a text that is no value leaves it there.
    const struct
    {
        const char* id;
        float before;
        const char* typed;
        float expected;
        const char* shown;
    } cases[] = {
        { "o2coarse", 0.0f, "7", 7.0f, "7" },
        { "cutoff", 9000.0f, "1.00 kHz", 1000.0f, "1.00 kHz" },
        { "arel", 1.0f, "350 ms", 0.35f, "350 ms" },
        { "drive", 0.2f, "50 %", 0.5f, "50 %" },
        { "cutoff", 2000.0f, "abc", 2000.0f, "2.00 kHz" },
        { "volume", -20.0f, "", -20.0f, "-20.0 dB" },
        { "arpon", 1.0f, "maybe", 1.0f, "On" },
        // The ends of the -1 to 1, decibel and hertz ranges, and the steps next to zero and to the ends.
        { "envamt", 0.5f, "1 %", 0.01f, "1 %" },
        { "envamt", 0.5f, "-1 %", -0.01f, "-1 %" },
        { "lfo2cut", 0.5f, "-100 %", -1.0f, "-100 %" },
        { "lfo2cut", 0.5f, "99 %", 0.99f, "99 %" },
        { "volume", -9.0f, "-0.0 dB", 0.0f, "0.0 dB" },
        { "volume", -9.0f, "-0.1 dB", -0.1f, "-0.1 dB" },
        { "volume", -9.0f, "-60 dB", -60.0f, "-60.0 dB" },
        { "volume", -9.0f, "5.9 dB", 5.9f, "5.9 dB" },
        { "cutoff", 9000.0f, "181 Hz", 181.0f, "181 Hz" },
        { "cutoff", 9000.0f, "20 Hz", 20.0f, "20 Hz" },
        { "cutoff", 9000.0f, "21 Hz", 21.0f, "21 Hz" },
        { "cutoff", 9000.0f, "999 Hz", 999.0f, "999 Hz" },
        { "cutoff", 9000.0f, "19.99 kHz", 19990.0f, "19.99 kHz" },
        { "cutoff", 9000.0f, "20 kHz", 20000.0f, "20.00 kHz" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.typed + "\"");
        setFromHost (processor, c.id, c.before);
        lum::ui::LabeledKnob knob (processor.apvts, c.id, c.id);
        knob.setSize (86, 90);
        auto* valueBox = findChild<juce::Label> (sliderOf (knob));
        ASSERT_NE (valueBox, nullptr);

        valueBox->setText (c.typed, juce::sendNotificationSync);

        EXPECT_NEAR (plainValue (processor, c.id), c.expected, 1e-4f * std::max (1.0f, std::abs (c.expected)));
        EXPECT_EQ (valueBox->getText(), c.shown);
    }
}

TEST_F (LabeledControls, HostChangesMoveTheControls)
{
    lum::ui::LabeledKnob knob (processor.apvts, "arpon", "ARP");
    lum::ui::LabeledCombo combo (processor.apvts, "arprate", "A.RATE");
    pumpMessages();

    // A host automates from its own thread; the controls follow on the message thread.
    std::thread host ([this] {
        setFromHost (processor, "arpon", 1.0f);
        setFromHost (processor, "arprate", 4.0f);
    });
    host.join();
    pumpMessages();

    EXPECT_EQ (sliderOf (knob).getValue(), 1.0);
    EXPECT_EQ (boxOf (combo).getSelectedId(), 5);
    EXPECT_EQ (boxOf (combo).getText(), "1/8T");
}

TEST_F (LabeledControls, ChoiceBoxesListTheirParametersChoicesAndChoosingOneSetsIt)
{
    struct Case
    {
        const char* paramId;
        juce::StringArray items;
        int selectedAtDefault;
        int pick;
    };
    const Case cases[] = {
        { "fmode", { "LP", "BP", "HP" }, 1, 3 },
        { "arpmode", { "Up", "Down", "Up-Down", "Random", "As Played" }, 1, 5 },
        { "arprate", { "1/4", "1/8", "1/16", "1/32", "1/8T", "1/16T" }, 3, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paramId);
        lum::ui::LabeledCombo combo (processor.apvts, c.paramId, "X");
        auto& box = boxOf (combo);

        EXPECT_EQ (itemsOf (box), c.items);
        EXPECT_EQ (box.getSelectedId(), c.selectedAtDefault);

        box.setSelectedId (c.pick);
        pumpMessages();
        EXPECT_EQ (plainValue (processor, c.paramId), (float) (c.pick - 1));
    }
}

TEST_F (LabeledControls, ControlsOnMissingOrMismatchedParametersAreShownAndChangeNothing)
{
    GestureLog log (processor);
    lum::ui::LabeledKnob knob (processor.apvts, "nosuch", "NOSUCH");
    lum::ui::LabeledCombo missing (processor.apvts, "nosuch", "NOSUCH");
    lum::ui::LabeledCombo notAChoice (processor.apvts, "cutoff", "CUTOFF");
    knob.setSize (86, 90);

    drag (sliderOf (knob), { 43.0f, 30.0f }, { 0.0f, -50.0f });
    setFromHost (processor, "cutoff", 1000.0f);
    pumpMessages();

    EXPECT_NE (sliderOf (knob).getValue(), 0.0); // the knob still moves for the user
    EXPECT_EQ (boxOf (missing).getNumItems(), 0);
    EXPECT_EQ (boxOf (notAChoice).getNumItems(), 0);
    EXPECT_EQ (findChild<juce::Label> (missing)->getText(), "NOSUCH");
    // Only the host's own change reached the processor.
    EXPECT_EQ (log.events, std::vector<juce::String> { "change cutoff" });
}

TEST_F (LabeledControls, CaptionsAreDrawnInTheDimTextColourNotTheLabelColour)
{
    lum::ui::LabeledKnob knob (processor.apvts, "fm", "FM");
    lum::ui::LabeledCombo combo (processor.apvts, "fmode", "FILTER");
    knob.setSize (86, 90);
    combo.setSize (86, 90);

    for (auto* control : { (juce::Component*) &knob, (juce::Component*) &combo })
    {
        const auto ink = captionInk (*control);
        ASSERT_GT (ink.size(), 10u);
        for (auto pixel : ink)
            ASSERT_TRUE (coloursMatch (pixel, lum::ui::currentTheme().textDim, 8));
    }
}
