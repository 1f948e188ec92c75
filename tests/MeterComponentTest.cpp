#include "Pixels.h"
#include "ui/MeterComponent.h"
#include "ui/Theme.h"

#include <cmath>
#include <limits>
#include <vector>

using lum::ui::currentTheme;

namespace
{
juce::Image pictureOf (lum::ui::MeterComponent& meter)
{
    auto image = blankImage (meter.getWidth(), meter.getHeight(), juce::Colours::transparentBlack);
    juce::Graphics g (image);
    meter.paint (g);
    return image;
}

// Feeds the meter one reading per tick, as the processor would between two polls.
struct Meter
{
    std::atomic<float> peak { 0.0f };
    lum::ui::MeterComponent meter { peak, "OUT" };

    Meter (int width = 20, int height = 115) { meter.setBounds (0, 0, width, height); }

    void tick (float reading)
    {
        peak.store (reading);
        meter.timerCallback();
    }

    juce::Image paint() { return pictureOf (meter); }
};

bool isInk (juce::Colour pixel)
{
    return pixel.getAlpha() > 0;
}

// Text edges are faint, and a faint pixel's colour carries little precision: judge the solid ones.
testing::AssertionResult solidInkIs (juce::Colour pixel, juce::Colour expected)
{
    if (pixel.getAlpha() < 0x80)
        return testing::AssertionSuccess();

    return coloursMatch (pixel.withAlpha ((juce::uint8) 0xff), expected, 6);
}

// Rows in one column whose colour is the given one: the bar's height as the eye would measure it.
int rowsOf (const juce::Image& image, int x, juce::Colour colour)
{
    int rows = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        rows += coloursMatch (image.getPixelAt (x, y), colour) ? 1 : 0;
    return rows;
}

// A meter on screen that counts the paints it is asked for.
struct CountingMeter : lum::ui::MeterComponent
{
    using lum::ui::MeterComponent::MeterComponent;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        lum::ui::MeterComponent::paint (g);
    }
    int paints = 0;
};
} // namespace

TEST (MeterComponent, BallisticsRiseAtOnceAndFallAFifthOfTheGapPerTick)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case { std::vector<float> readings; float displayed; };
    const Case cases[] = {
        { { 0.5f }, 0.8997f },                  // -6.02 dBFS
        { { 1.0f }, 1.0f },
        { { 4.0f }, 1.0f },
        { { inf }, 1.0f },
        { { 0.1f }, 2.0f / 3.0f },              // -20 dBFS
        { { 0.001f }, 0.0f },                   // -60 dBFS
        { { 0.0005f }, 0.0f },
        { { 0.0f }, 0.0f },
        { { -0.5f }, 0.0f },
        { { nan }, 0.0f },
        { { 1.0f, 0.0f }, 0.8f },
        { { 1.0f, 0.0f, 0.0f }, 0.64f },
        { { 1.0f, 0.0f, 0.0f, 0.0f }, 0.512f },
        { { 1.0f, nan }, 0.8f },
        { { 1.0f, 0.5f }, 1.0f + (0.8997f - 1.0f) * 0.2f },
        { { 0.1f, 1.0f }, 1.0f },
        { { 0.001f, 0.5f }, 0.8997f },
        { { 0.5f, 0.1f, 0.5f }, 0.8997f },
    };

    for (const auto& c : cases)
    {
        Meter m;
        for (auto reading : c.readings)
            m.tick (reading);

        EXPECT_NEAR (m.meter.displayedValue(), c.displayed, 1.0e-4f) << "after " << c.readings.size() << " readings, last "
                                                                       << c.readings.back();
    }
}

TEST (MeterComponent, OneSecondOfSilenceLeavesATenthOfAPercentOfAFullBar)
{
    Meter m;
    m.tick (1.0f);
    for (int i = 0; i < 30; ++i)
        m.tick (0.0f);

    EXPECT_NEAR (m.meter.displayedValue(), std::pow (0.8f, 30.0f), 1.0e-6f);
    EXPECT_LT (m.meter.displayedValue(), 0.0013f);
}

TEST (MeterComponent, PollsEveryThirtyThreeMillisecondsFromConstruction)
{
    Meter m;
    EXPECT_TRUE (m.meter.isTimerRunning());
    EXPECT_EQ (m.meter.getTimerInterval(), 33);
    EXPECT_EQ (m.meter.displayedValue(), 0.0f);
}

// Each tick wakes the message thread: once its bar has fallen out of sight in silence the meter stops
// polling, and only wake() starts it again.
TEST (MeterComponent, StopsPollingInSilenceUntilWoken)
{
    std::atomic<float> peak { 0.5f };
    lum::ui::MeterComponent meter (peak, "OUT");
    meter.setBounds (0, 0, 52, 44); // the editor's meter size: a 48 x 25 bar over the caption
    int sleeps = 0;
    meter.onSleep = [&sleeps] { ++sleeps; };

    meter.timerCallback();
    peak.store (0.0f);
    int ticks = 1;
    for (; ticks < 300 && meter.isTimerRunning(); ++ticks)
        meter.timerCallback();

    EXPECT_FALSE (meter.isTimerRunning());
    EXPECT_EQ (sleeps, 1);
    EXPECT_GT (ticks, 40);  // 0.9 of 25 pixels falls below 1/1024 of a pixel after 46 ticks
    EXPECT_LT (ticks, 60);

    meter.wake();
    EXPECT_TRUE (meter.isTimerRunning());
    EXPECT_EQ (meter.getTimerInterval(), 33);
    peak.store (0.5f);
    meter.timerCallback();
    EXPECT_TRUE (meter.isTimerRunning());
    EXPECT_NEAR (meter.displayedValue(), 0.8997f, 1.0e-4f);
    EXPECT_EQ (sleeps, 1);
}

// A peak that rises as the meter falls asleep comes before the sleep is told, so it wakes no one: the
// meter looks once more and polls on.
TEST (MeterComponent, ASoundThatBeginsAsItFallsAsleepKeepsItPolling)
{
    std::atomic<float> peak { 0.0f };
    lum::ui::MeterComponent meter (peak, "OUT");
    meter.setBounds (0, 0, 52, 44);
    meter.onSleep = [&peak] { peak.store (0.5f); };

    meter.timerCallback();
    EXPECT_TRUE (meter.isTimerRunning());
    meter.timerCallback();
    EXPECT_NEAR (meter.displayedValue(), 0.8997f, 1.0e-4f);
}

TEST (MeterComponent, BarHeightAndColourFollowTheLevel)
{
    // 20 x 115: a 15-pixel caption under a 16 x 96 bar area from y = 2 to 98.
    struct Case { float reading; juce::Colour bar; int rows; };
    const Case cases[] = {
        { 1.0f, currentTheme().danger, 96 },
        { 0.6166f, currentTheme().danger, 89 }, // -4.2 dBFS, display 0.93
        { 0.537f, currentTheme().accent, 87 },  // -5.4 dBFS, display 0.91
        { 0.5f, currentTheme().accent, 86 },
        { 0.1f, currentTheme().accent, 64 },
        { 0.001f, currentTheme().accent, 0 },
    };

    for (const auto& c : cases)
    {
        Meter m;
        m.tick (c.reading);
        const auto image = m.paint();

        // The top edge is anti-aliased, so one row may go either way.
        EXPECT_NEAR (rowsOf (image, 10, c.bar), c.rows, 1) << "reading " << c.reading;
        EXPECT_NEAR (rowsOf (image, 10, currentTheme().track), 96 - c.rows, 1) << "reading " << c.reading;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (10, 1), juce::Colours::transparentBlack, 0));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 50), juce::Colours::transparentBlack, 0));
        if (c.rows > 0)
        {
            EXPECT_TRUE (coloursMatch (image.getPixelAt (10, 96), c.bar)) << "reading " << c.reading;
        }
    }
}

TEST (MeterComponent, CaptionIsCentredInTheBottomBandInMutedText)
{
    Meter m (60, 115);
    m.tick (1.0f);
    const auto image = m.paint();

    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    bool solidMuted = false;

    for (int y = 100; y < 115; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (! isInk (pixel))
                continue;

            left = juce::jmin (left, x), right = juce::jmax (right, x);
            top = juce::jmin (top, y), bottom = juce::jmax (bottom, y);
            EXPECT_TRUE (solidInkIs (pixel, currentTheme().textMuted)) << x << ", " << y;
            solidMuted = solidMuted || pixel.getAlpha() > 0xc0;
        }

    ASSERT_GE (right, left) << "no caption drawn";
    EXPECT_TRUE (solidMuted);
    EXPECT_NEAR ((left + right + 1) / 2.0, 30.0, 1.5);
    EXPECT_NEAR ((top + bottom + 1) / 2.0, 107.5, 2.0);

    // Nothing of the caption leaks into the bar area, nothing of the bar into the caption band.
    EXPECT_EQ (rowsOf (image, 30, currentTheme().danger), 96);
}

TEST (MeterComponent, MeterNoTallerThanItsCaptionDrawsOnlyTheCaption)
{
    for (auto height : { 15, 12, 8 })
    {
        Meter m (40, height);
        m.tick (1.0f);
        const auto image = m.paint();

        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (! isInk (pixel))
                    continue;

                ++ink;
                EXPECT_TRUE (solidInkIs (pixel, currentTheme().textMuted))
                    << "height " << height << " at " << x << ", " << y;
            }

        EXPECT_GT (ink, 0) << "height " << height;
    }
}

TEST (MeterComponent, NoBarWhereTheComponentLeavesNoRoomForIt)
{
    // Four pixels or less across, or no height above the caption band: the bar area is empty.
    for (auto [width, height] : { std::pair { 4, 100 }, { 3, 100 }, { 1, 1 }, { 100, 3 }, { 0, 0 } })
    {
        Meter m (width, height);
        m.tick (1.0f);
        auto image = blankImage (juce::jmax (1, width), juce::jmax (1, height), juce::Colours::transparentBlack);
        {
            juce::Graphics g (image);
            m.meter.paint (g);
        }

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y).withAlpha ((juce::uint8) 0xff);
                EXPECT_FALSE (isInk (image.getPixelAt (x, y)) && (coloursMatch (pixel, currentTheme().danger, 8)
                                                                  || coloursMatch (pixel, currentTheme().track, 8)))
                    << width << " x " << height << " at " << x << ", " << y;
            }
    }
}

// The screen keeps what the last paint drew: every tick that paints nothing must leave a picture a fresh
// paint would draw the same, and a silent meter must stop painting once its bar has fallen out of sight.
TEST (MeterWindow, PaintsOnlyWhileItsBarMoves)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display; scripts/test.sh runs the tests under Xvfb with a window manager";

    std::atomic<float> peak { 0.0f };
    CountingMeter meter (peak, "OUT");
    meter.stopTimer(); // ticked by hand, one per poll
    meter.setBounds (40, 40, 52, 44); // the editor's meter size: a 48 x 25 bar over the caption
    meter.addToDesktop (0);
    meter.setVisible (true);
    for (int wait = 0; wait < 100 && meter.paints == 0; ++wait) // until the window manager has mapped it
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    // What a tick asked for is painted at once, as soon as the X server has taken the previous picture.
    const auto poll = [&] (float reading)
    {
        const auto before = meter.paints;
        peak.store (reading);
        meter.timerCallback();
        for (int wait = 0; wait < 30 && meter.paints == before; ++wait)
        {
            meter.getPeer()->performAnyPendingRepaintsNow();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (3);
        }
        return meter.paints != before;
    };

    auto onScreen = pictureOf (meter);
    int lastPaintedTick = -1;
    for (int tick = 0; tick < 80; ++tick)
    {
        const auto reading = tick < 3 ? 0.9f - 0.3f * (float) tick : 0.0f; // a note, then silence
        if (poll (reading))
        {
            onScreen = pictureOf (meter);
            lastPaintedTick = tick;
        }
        else
        {
            ASSERT_TRUE (samePixels (pictureOf (meter), onScreen)) << "stale picture after tick " << tick;
        }
    }

    EXPECT_GT (lastPaintedTick, 10);  // the fall is shown
    EXPECT_LT (lastPaintedTick, 60);  // ... and ends within two seconds of silence
    EXPECT_GT (meter.displayedValue(), 0.0f); // still falling, out of sight
}
