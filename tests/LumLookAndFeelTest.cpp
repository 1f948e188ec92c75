#include "Pixels.h"
#include "ui/LumLookAndFeel.h"
#include "ui/Theme.h"

#include <cmath>

using lum::ui::currentTheme;

namespace
{
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f; // the framework's default rotary range
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;
const juce::Colour body (0xff2e2e32);

// Degrees clockwise from twelve o'clock, as the knob measures its angles.
float degreesAt (float sliderPos)
{
    return 216.0f + 288.0f * sliderPos;
}

// A canvas in the editor's background colour with one knob drawn on it.
struct Knob : testing::Test
{
    lum::ui::LumLookAndFeel lookAndFeel;
    juce::Slider slider;
    juce::Image image = blankImage (100, 100, currentTheme().background);

    void draw (float sliderPos, juce::Rectangle<int> area = { 0, 0, 100, 100 })
    {
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), sliderPos,
                                      startAngle, endAngle, slider);
    }

    juce::Colour polar (float cx, float cy, float radius, float degrees) const
    {
        const auto radians = juce::degreesToRadians (degrees);
        const auto px = cx + radius * std::sin (radians);
        const auto py = cy - radius * std::cos (radians);
        return image.getPixelAt ((int) std::floor (px), (int) std::floor (py));
    }

    // The 100 x 100 knob: centre (50, 50), arc radius 40.48, arc thickness 7.04.
    juce::Colour onArc (float degrees) const { return polar (50.0f, 50.0f, 40.48f, degrees); }
};
} // namespace

TEST_F (Knob, ValueArcIsAccentUpToTheValueAndTrackBeyondIt)
{
    // The glow's rounded end reaches about 10 degrees past the value, so samples keep 15 degrees away from it.
    for (auto sliderPos : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        image = blankImage (100, 100, currentTheme().background);
        draw (sliderPos);
        const auto valueDegrees = degreesAt (sliderPos);

        for (auto degrees = 220.0f; degrees <= 500.0f; degrees += 4.0f)
        {
            if (std::abs (degrees - valueDegrees) < 15.0f)
                continue;

            const auto expected = degrees < valueDegrees ? currentTheme().accent : currentTheme().track;
            EXPECT_TRUE (coloursMatch (onArc (degrees), expected)) << "position " << sliderPos << ", " << degrees
                                                                  << " degrees";
        }
    }
}

TEST_F (Knob, GapAtTheBottomStaysEmptyEvenAtFullValue)
{
    draw (1.0f);

    for (auto degrees = 160.0f; degrees <= 200.0f; degrees += 5.0f)
        for (auto radius : { 35.0f, 40.48f, 46.0f })
            EXPECT_TRUE (coloursMatch (polar (50.0f, 50.0f, radius, degrees), currentTheme().background))
                << degrees << " degrees, radius " << radius;
}

TEST_F (Knob, GlowIsQuarterStrengthAccentOnBothSidesOfTheValueArcOnly)
{
    draw (0.25f); // value at 288 degrees (ten o'clock)

    // Just inside and just outside the arc's stroke, where only the glow reaches.
    const auto glow = currentTheme().background.overlaidWith (juce::Colour (0x40e8b24c));
    struct Case { float degrees, radius; juce::Colour expected; };
    const Case cases[] = {
        { 252.0f, 35.0f, glow },              { 252.0f, 46.0f, glow },
        { 0.0f, 35.0f, currentTheme().background }, { 0.0f, 46.0f, currentTheme().background },
        { 90.0f, 35.0f, currentTheme().background }, { 90.0f, 46.0f, currentTheme().background },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (coloursMatch (polar (50.0f, 50.0f, c.radius, c.degrees), c.expected))
            << c.degrees << " degrees, radius " << c.radius;
}

TEST_F (Knob, PointerRunsAlongTheValueAngleOverTheBody)
{
    // The pointer spans 12.7 to 28.2 pixels from the centre; the body reaches 32.
    for (auto sliderPos : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        image = blankImage (100, 100, currentTheme().background);
        draw (sliderPos);
        const auto degrees = degreesAt (sliderPos);

        struct Case { float offsetDegrees, radius; juce::Colour expected; };
        const Case cases[] = {
            { 0.0f, 16.0f, currentTheme().accentBright }, { 0.0f, 24.0f, currentTheme().accentBright },
            { 0.0f, 10.0f, body },                 { 0.0f, 30.0f, body },
            { 90.0f, 20.0f, body },                { 180.0f, 20.0f, body },
            { 270.0f, 20.0f, body },
        };

        for (const auto& c : cases)
            EXPECT_TRUE (coloursMatch (polar (50.0f, 50.0f, c.radius, degrees + c.offsetDegrees), c.expected))
                << "position " << sliderPos << ", " << c.offsetDegrees << " degrees off, radius " << c.radius;
    }
}

TEST_F (Knob, PointerStandsStraightUpAtHalfway)
{
    draw (0.5f);

    // 4.5 pixels wide about x = 50: the two middle columns are solid, columns two away are body.
    for (auto y : { 26, 30, 35 })
    {
        EXPECT_TRUE (coloursMatch (image.getPixelAt (49, y), currentTheme().accentBright)) << "y " << y;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (50, y), currentTheme().accentBright)) << "y " << y;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (46, y), body)) << "y " << y;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (53, y), body)) << "y " << y;
    }
}

TEST_F (Knob, BodyIsSurfaceBrightenedAtTheCentre)
{
    draw (0.5f);

    for (auto [x, y] : { std::pair { 50, 50 }, { 40, 60 }, { 60, 60 }, { 50, 70 } })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (x, y), body, 0)) << x << ", " << y;
}

TEST_F (Knob, SmallerSideSetsTheRadiusAndTheCentreFollowsTheArea)
{
    struct Case { juce::Rectangle<int> area; float cx, cy, radius; };
    const Case cases[] = {
        { { 0, 0, 100, 100 }, 50.0f, 50.0f, 44.0f },
        { { 0, 0, 200, 100 }, 100.0f, 50.0f, 44.0f },
        { { 0, 0, 100, 200 }, 50.0f, 100.0f, 44.0f },
        { { 10, 20, 100, 100 }, 60.0f, 70.0f, 44.0f },
        { { 0, 0, 160, 120 }, 80.0f, 60.0f, 54.0f },
    };

    for (const auto& c : cases)
    {
        image = blankImage (220, 220, currentTheme().background);
        draw (1.0f, c.area);

        const auto thickness = 0.16f * c.radius;
        const auto arcRadius = c.radius - thickness / 2.0f;
        const auto pointerMiddle = 0.638f * (c.radius - 1.7f * thickness);
        const auto cx = c.cx, cy = c.cy;

        EXPECT_TRUE (coloursMatch (polar (cx, cy, 0.0f, 0.0f), body, 0)) << c.area.toString();
        EXPECT_TRUE (coloursMatch (polar (cx, cy, arcRadius, 0.0f), currentTheme().accent)) << c.area.toString();
        EXPECT_TRUE (coloursMatch (polar (cx, cy, arcRadius, 90.0f), currentTheme().accent)) << c.area.toString();
        EXPECT_TRUE (coloursMatch (polar (cx, cy, arcRadius, 270.0f), currentTheme().accent)) << c.area.toString();
        EXPECT_TRUE (coloursMatch (polar (cx, cy, c.radius + thickness / 2.0f + 2.0f, 90.0f), currentTheme().background))
            << c.area.toString();
        EXPECT_TRUE (coloursMatch (polar (cx, cy, pointerMiddle, 144.0f), currentTheme().accentBright)) << c.area.toString();
    }
}

TEST_F (Knob, NothingIsDrawnWhenTheAreaIsTwelvePixelsOrLess)
{
    const juce::Rectangle<int> areas[] = { { 0, 0, 12, 12 }, { 0, 0, 12, 100 }, { 0, 0, 100, 12 }, { 40, 40, 1, 1 },
                                           { 40, 40, 0, 0 }, { 10, 10, -5, 50 } };

    for (const auto& area : areas)
    {
        image = blankImage (100, 100, currentTheme().background);
        draw (0.7f, area);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_TRUE (coloursMatch (image.getPixelAt (x, y), currentTheme().background, 0))
                    << area.toString() << " at " << x << ", " << y;
    }
}

TEST (LumLookAndFeel, PaintsASliderWithTheFrameworksDefaultRotaryAngles)
{
    lum::ui::LumLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setRange (20.0, 20000.0);
    slider.setBounds (0, 0, 100, 100);

    // Value, then the pixel half-way along the pointer: up at mid-range, lower left at minimum, lower right at maximum.
    struct Case { double value; int x, y; };
    const Case cases[] = { { 10010.0, 49, 30 }, { 20.0, 38, 66 }, { 20000.0, 61, 66 } };

    for (const auto& c : cases)
    {
        slider.setValue (c.value, juce::dontSendNotification);
        auto image = blankImage (100, 100, currentTheme().background);
        {
            juce::Graphics g (image);
            slider.paintEntireComponent (g, false);
        }
        EXPECT_TRUE (coloursMatch (image.getPixelAt (c.x, c.y), currentTheme().accentBright)) << "value " << c.value;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (50, 50), body, 0)) << "value " << c.value;
    }

    slider.setLookAndFeel (nullptr);
}

TEST (LumLookAndFeel, SetsTheEighteenColourSlotsFromTheTheme)
{
    const lum::ui::LumLookAndFeel lookAndFeel;
    struct Case { int id; juce::uint32 argb; };
    const Case cases[] = {
        { juce::ResizableWindow::backgroundColourId, 0xff0c0c0e },
        { juce::Slider::textBoxTextColourId, 0xffeceae6 },
        { juce::Slider::textBoxOutlineColourId, 0xff4a4239 },
        { juce::Slider::textBoxHighlightColourId, 0x40e8b24c },
        { juce::TextEditor::focusedOutlineColourId, 0xffe8b24c },
        { juce::CaretComponent::caretColourId, 0xffe8b24c },
        { juce::Label::textColourId, 0xffeceae6 },
        { juce::ComboBox::backgroundColourId, 0xff0c0c0e },
        { juce::ComboBox::textColourId, 0xffeceae6 },
        { juce::ComboBox::outlineColourId, 0xff34343b },
        { juce::ComboBox::arrowColourId, 0xffe8b24c },
        { juce::PopupMenu::backgroundColourId, 0xff141417 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x40e8b24c },
        { juce::TextButton::buttonColourId, 0xff141417 },
        { juce::TextButton::buttonOnColourId, 0xffe8b24c },
        { juce::TextButton::textColourOffId, 0xffa6988a },
        { juce::TextButton::textColourOnId, 0xff0c0c0e },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << "colour id 0x" << std::hex << c.id;
}

TEST (LumLookAndFeel, HighlightedMenuRowIsQuarterStrengthAccentOverThePanel)
{
    lum::ui::LumLookAndFeel lookAndFeel;
    auto image = blankImage (120, 24, juce::Colours::white);
    {
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 120, 24);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 120, 24 }, false, true, true, false, false, {}, {}, nullptr,
                                       nullptr);
    }

    EXPECT_TRUE (coloursMatch (image.getPixelAt (60, 12), currentTheme().panel.overlaidWith (juce::Colour (0x40e8b24c))));
}

TEST (LumLookAndFeel, ComboBoxShowsThemeBackgroundOutlineArrowAndText)
{
    lum::ui::LumLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setBounds (0, 0, 120, 30);
    box.addItem ("MMM", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    auto image = blankImage (120, 30, juce::Colours::white);
    {
        juce::Graphics g (image);
        box.paintEntireComponent (g, false);
    }

    EXPECT_TRUE (coloursMatch (image.getPixelAt (60, 15), currentTheme().background, 0));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 15), currentTheme().outline));

    // The arrow and the text are thin anti-aliased strokes: look for their strongest pixel.
    const auto closest = [&image] (juce::Rectangle<int> area, juce::Colour target)
    {
        auto best = image.getPixelAt (area.getX(), area.getY());
        auto bestDistance = 1 << 30;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                const auto d = std::abs (p.getRed() - target.getRed()) + std::abs (p.getGreen() - target.getGreen())
                             + std::abs (p.getBlue() - target.getBlue());
                if (d < bestDistance)
                    best = p, bestDistance = d;
            }
        return best;
    };

    const auto arrow = currentTheme().background.overlaidWith (currentTheme().accent.withAlpha (0.9f));
    EXPECT_TRUE (coloursMatch (closest ({ 90, 5, 20, 20 }, arrow), arrow, 6));
    EXPECT_TRUE (coloursMatch (closest ({ 2, 2, 80, 26 }, currentTheme().text), currentTheme().text, 6));

    box.setLookAndFeel (nullptr);
}
