#include "WindowHarness.h"
#include "editor/EffectPanel.h"
#include "editor/EffectsPage.h"
#include "ui/EqCurveView.h"
#include "ui/LabeledKnob.h"
#include "ui/TwoStateSwitch.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <thread>

// The effects page in a real window, driven by real clicks and drags: the header's switch between the
// pages, the effects' panels in the chain's order, a panel dragged to another place and an order a host
// sets, and the pictures under the controls following their parameters.
namespace
{
using namespace WindowHarness;
using Titles = std::vector<juce::String>;

const Titles defaultOrder { "EQ", "CHORUS", "PHASER", "DELAY", "REVERB" };

struct EffectsPageWindow : testing::Test
{
    NimboProcessor processor;
    std::unique_ptr<NimboEditor> editor;
    juce::String windowId;
    const juce::File shotFile = buildDirectory().getChildFile ("effects-page-client.png");

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";
        editor = std::make_unique<NimboEditor> (processor);
        windowId = showInWindow (*editor, shotFile);
        ASSERT_TRUE (windowId.isNotEmpty());
    }

    juce::Component& canvas() { return canvasOf (*editor); }
    EffectsPage& page() { return *findChild<EffectsPage> (canvas()); }

    lum::ui::TwoStateSwitch& pageSwitch()
    {
        for (auto* child : canvas().getChildren())
            if (auto* found = dynamic_cast<lum::ui::TwoStateSwitch*> (child); found != nullptr && found->getTitle() == "Page")
                return *found;
        throw std::runtime_error ("no page switch");
    }

    // A click on the switch's half that names the page, the effects' on the right. A loaded machine may
    // lose a click into a window that has just appeared: the switch is clicked again, as a person would,
    // only once the first has had time to arrive.
    bool show (bool effects)
    {
        auto& shown = effects ? (juce::Component&) page() : *canvas().getChildComponent (0);
        const juce::Point<int> half (pageSwitch().getWidth() * (effects ? 3 : 1) / 4, pageSwitch().getHeight() / 2);
        for (int attempt = 0; attempt < 3 && ! shown.isShowing(); ++attempt)
        {
            click (pageSwitch(), half);
            waitUntil ([&] { return shown.isShowing(); }, 3000);
        }
        return shown.isShowing();
    }

    // The panels as a user reads them, left to right.
    std::vector<EffectPanel*> panels()
    {
        std::vector<EffectPanel*> all;
        for (auto* child : page().getChildren())
            if (auto* panel = dynamic_cast<EffectPanel*> (child))
                all.push_back (panel);
        std::sort (all.begin(), all.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        return all;
    }

    Titles titles()
    {
        Titles all;
        for (auto* panel : panels())
            all.push_back (panel->getTitle());
        return all;
    }

    EffectPanel& panel (const juce::String& title)
    {
        for (auto* p : panels())
            if (p->getTitle() == title)
                return *p;
        throw std::runtime_error ("no panel " + title.toStdString());
    }

    // A knob of a panel, found by its caption.
    juce::Slider& knob (const juce::String& panelTitle, const juce::String& caption)
    {
        for (auto* child : panel (panelTitle).getChildren())
            if (auto* k = dynamic_cast<lum::ui::LabeledKnob*> (child); k != nullptr && findChild<juce::Label> (*k)->getText() == caption)
                return *findChild<juce::Slider> (*k);
        throw std::runtime_error ("no knob " + caption.toStdString());
    }

    juce::String orderText() { return processor.apvts.getParameter ("fxorder")->getCurrentValueAsText(); }

    // What reached the screen is what a fresh paint of the whole editor draws.
    bool screenShowsTheEditor()
    {
        const auto fresh = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        return samePixels (grab (windowId, shotFile), fresh, 2);
    }

    // The panels fill the page side by side, in equal places from its left edge to its right.
    void expectSideBySide()
    {
        const auto shown = panels();
        ASSERT_EQ (shown.size(), 5u);
        const auto pitch = (page().getWidth() + 6) / 5;
        for (size_t place = 0; place < shown.size(); ++place)
        {
            EXPECT_EQ (shown[place]->getX(), pitch * (int) place) << shown[place]->getTitle();
            EXPECT_EQ (shown[place]->getY(), 0);
            EXPECT_EQ (shown[place]->getHeight(), page().getHeight());
        }
        EXPECT_NEAR (shown.back()->getRight(), page().getWidth(), 5);
    }

    // The EQ curve's pixels on screen, as points in the curve's plot area: those at least half covered by
    // the curve's amber, over a panel, grid and caption that are all grey.
    std::vector<juce::Point<float>> eqCurvePixels()
    {
        auto& view = *findChild<lum::ui::EqCurveView> (panel ("EQ"));
        const auto plot = view.plotArea();
        const auto origin = editor->getLocalPoint (&view, plot.getTopLeft());
        const auto shot = grab (windowId, shotFile);
        std::vector<juce::Point<float>> points;
        for (int y = -2; y < (int) plot.getHeight() + 2; ++y)
            for (int x = 0; x < (int) plot.getWidth(); ++x)
            {
                const auto pixel = shot.getPixelAt ((int) origin.x + x, (int) origin.y + y);
                if (pixel.getRed() - pixel.getBlue() > 70)
                    points.emplace_back ((float) x, (float) y);
            }
        return points;
    }
};
} // namespace

TEST_F (EffectsPageWindow, TheSwitchShowsTheEffectsInTheirOrderAndBringsBackTheFirstPageUnchanged)
{
    // Once the window shows the whole first page as painted.
    ASSERT_TRUE (waitUntil ([&] { return screenShowsTheEditor(); }));
    const auto firstPage = grab (windowId, shotFile);
    auto* firstKnob = canvas().getChildComponent (0);
    ASSERT_TRUE (firstKnob->isShowing());
    EXPECT_FALSE (page().isShowing());

    ASSERT_TRUE (show (true));
    EXPECT_FALSE (firstKnob->isShowing()) << "the grid stays under the effects";
    EXPECT_FALSE (findChild<DisplayBand> (canvas())->isShowing());
    EXPECT_EQ (titles(), defaultOrder);
    expectSideBySide();
    // Where the grid and the band were, above the keyboard and below the header.
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (18, 80, 864, 484));
    EXPECT_TRUE (waitUntil ([&] { return screenShowsTheEditor(); }));
    EXPECT_FALSE (samePixels (grab (windowId, buildDirectory().getChildFile ("effects-page.png")), firstPage, 2));

    ASSERT_TRUE (show (false));
    EXPECT_FALSE (page().isShowing());
    EXPECT_TRUE (waitUntil ([&] { return samePixels (grab (windowId, shotFile), firstPage, 2); }))
        << "the first page came back changed";
}

TEST_F (EffectsPageWindow, ItsKnobsAndOnSwitchesSetTheirEffectsParameters)
{
    ASSERT_TRUE (show (true));

    // Dragged up, the reverb's mix rises from where it was, and the knob shows the parameter's value.
    auto& mix = *processor.apvts.getParameter ("reverbmix");
    const auto before = mix.getValue();
    auto& mixKnob = knob ("REVERB", "MIX");
    const auto centre = mixKnob.getLocalBounds().getCentre();
    drag (mixKnob, centre, mixKnob, centre.translated (0, -60));
    EXPECT_TRUE (waitUntil ([&] { return mix.getValue() > before + 0.1f; })) << mix.getValue();
    EXPECT_NEAR (mixKnob.getValue(), mix.convertFrom0to1 (mix.getValue()), 1e-4);

    // Every effect starts off; a click on the delay's switch turns the delay on and no other.
    auto& on = *findChild<lum::ui::TwoStateSwitch> (panel ("DELAY"));
    EXPECT_EQ (processor.apvts.getParameter ("delayon")->getValue(), 0.0f);
    click (on);
    EXPECT_TRUE (waitUntil ([&] { return processor.apvts.getParameter ("delayon")->getValue() == 1.0f; }));
    EXPECT_TRUE (on.isOn());
    for (const auto* other : { "eqon", "choruson", "phaseron", "reverbon" })
        EXPECT_EQ (processor.apvts.getParameter (other)->getValue(), 0.0f) << other;
}

TEST_F (EffectsPageWindow, DraggingReverbsTitleToTheFirstPlaceMovesItFirstInTheChainAndUndoPutsItBack)
{
    // A click on the title gives the window the keyboard, for the undo key.
    click (*editor, juce::Point<int> (60, 40));
    ASSERT_TRUE (show (true));
    ASSERT_EQ (orderText(), "EQ > Chorus > Phaser > Delay > Reverb");

    drag (panel ("REVERB"), { 40, 16 }, panel ("EQ"), { 40, 16 });
    EXPECT_TRUE (waitUntil ([&] { return orderText() == "Reverb > EQ > Chorus > Phaser > Delay"; })) << orderText();
    EXPECT_EQ (titles(), (Titles { "REVERB", "EQ", "CHORUS", "PHASER", "DELAY" }));
    expectSideBySide();
    EXPECT_TRUE (waitUntil ([&] { return screenShowsTheEditor(); }));

    // The move is one edit of the musician's: one undo puts the chain back.
    press ("ctrl+z");
    EXPECT_TRUE (waitUntil ([&] { return orderText() == "EQ > Chorus > Phaser > Delay > Reverb"; })) << orderText();
    EXPECT_EQ (titles(), defaultOrder);
}

TEST_F (EffectsPageWindow, AnOrderTheHostSetsReordersThePanels)
{
    ASSERT_TRUE (show (true));

    // As automation arrives: from the host's own thread, by the order's name as the host lists it.
    auto& order = dynamic_cast<juce::AudioParameterChoice&> (*processor.apvts.getParameter ("fxorder"));
    const auto index = order.choices.indexOf ("Delay > Reverb > EQ > Chorus > Phaser");
    ASSERT_GT (index, 0);
    std::thread host ([&] { order.setValueNotifyingHost (order.convertTo0to1 ((float) index)); });
    host.join();

    EXPECT_TRUE (waitUntil ([&] { return titles() == Titles { "DELAY", "REVERB", "EQ", "CHORUS", "PHASER" }; }));
    expectSideBySide();
    EXPECT_TRUE (waitUntil ([&] { return screenShowsTheEditor(); }));
}

// An effect's on switch learns a controller from its context menu, as the grid's knobs do; the right
// click that opens the menu leaves the switch as it was, and the learned controller then turns it.
TEST_F (EffectsPageWindow, AnOnSwitchLearnsTheControllerThatTurnsItsEffectOn)
{
    processor.midiLearn.setMappings ({});
    processor.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (show (true));
    auto& on = *findChild<lum::ui::TwoStateSwitch> (panel ("DELAY"));
    auto& delayOn = *processor.apvts.getParameter ("delayon");

    click (on, {}, 3);
    ASSERT_TRUE (clickMenuItem ("Learn MIDI CC"));
    EXPECT_EQ (processor.midiLearn.learning(), "delayon");
    EXPECT_EQ (delayOn.getValue(), 0.0f) << "the right click turned the effect on";

    const auto moveController = [this] (int value)
    {
        juce::AudioBuffer<float> audio (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, value), 0);
        processor.processBlock (audio, midi);
    };
    moveController (0);
    ASSERT_TRUE (waitUntil ([&] { return processor.midiLearn.mappingOf ("delayon").has_value(); }));
    moveController (127);
    EXPECT_TRUE (waitUntil ([&] { return delayOn.getValue() == 1.0f && on.isOn(); }));
}

// The EQ's response on a log axis from 20 Hz to 20 kHz with +12 dB at the top and -12 dB at the bottom:
// flat on the middle line while every gain is 0 dB, and peaking at 1 kHz, at the top, once the bell there
// is raised by 12 dB.
TEST_F (EffectsPageWindow, TheEqPictureDrawsTheResponseItsParametersSet)
{
    ASSERT_TRUE (show (true));
    const auto plot = findChild<lum::ui::EqCurveView> (panel ("EQ"))->plotArea();
    const auto middle = plot.getHeight() * 0.5f;

    // Flat: drawn across the whole width, and nowhere off the middle line by more than the stroke.
    float farthest = 0.0f;
    size_t columnsDrawn = 0;
    const auto flat = [&]
    {
        std::set<int> columns;
        farthest = 0.0f;
        for (const auto& p : eqCurvePixels())
        {
            farthest = std::max (farthest, std::abs (p.y - middle));
            columns.insert ((int) p.x);
        }
        columnsDrawn = columns.size();
        return farthest <= 2.0f && (float) columnsDrawn > plot.getWidth() * 0.9f;
    };
    EXPECT_TRUE (waitUntil (flat)) << "with every gain at 0 dB the curve strays " << farthest << " pixels from the 0 dB line at "
                                   << middle << " and covers " << columnsDrawn << " of " << plot.getWidth() << " columns";

    setFromHost (processor, "eqmidfreq", 1000.0f);
    setFromHost (processor, "eqmidgain", 12.0f);
    const auto oneKilohertzX = plot.getWidth() * (float) (std::log (1000.0 / 20.0) / std::log (1000.0));
    float peakX = -1.0f, peakY = -1.0f;
    const auto peaksAtOneKilohertz = [&]
    {
        const auto points = eqCurvePixels();
        if (points.empty())
            return false;
        peakY = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; })->y;
        // The middle of the topmost row: the peak is flat for a few columns.
        float sum = 0.0f;
        int count = 0;
        for (const auto& p : points)
            if (p.y == peakY)
                sum += p.x, ++count;
        peakX = sum / (float) count;
        return std::abs (peakX - oneKilohertzX) <= 4.0f && peakY <= 2.0f;
    };
    EXPECT_TRUE (waitUntil (peaksAtOneKilohertz)) << "peak at x " << peakX << ", y " << peakY << "; 1 kHz is at x " << oneKilohertzX;
}
