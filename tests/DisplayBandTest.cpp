#include "NimboProcessor.h"
#include "Pixels.h"
#include "editor/DisplayBand.h"
#include "syn/filters/Svf.h"
#include "ui/EnvelopeView.h"
#include "ui/FilterView.h"
#include "ui/OscillatorView.h"
#include "ui/ScopeView.h"
#include "ui/Theme.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

using lum::ui::currentTheme;

namespace
{
juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// How far a pixel has moved from the panel towards a stroke's colour: 0 panel, 1 the stroke itself. A
// pixel off the line between the two (another stroke's colour, or a blend with it) counts as no ink.
float inkOf (juce::Colour pixel, juce::Colour stroke)
{
    const auto bg = currentTheme().panel;
    const float d[] = { (float) (stroke.getRed() - bg.getRed()), (float) (stroke.getGreen() - bg.getGreen()),
                        (float) (stroke.getBlue() - bg.getBlue()) };
    const float p[] = { (float) (pixel.getRed() - bg.getRed()), (float) (pixel.getGreen() - bg.getGreen()),
                        (float) (pixel.getBlue() - bg.getBlue()) };
    const auto t = (p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const auto off = std::hypot (p[0] - t * d[0], p[1] - t * d[1], p[2] - t * d[2]);
    return off < 12.0f ? t : 0.0f;
}

// The centre, in pixel coordinates, of a stroke's ink down one column of the plot.
std::optional<float> strokeRow (const juce::Image& image, int x, juce::Colour stroke, juce::Rectangle<float> plot)
{
    float sum = 0.0f, weight = 0.0f;
    for (auto y = (int) plot.getY() - 2; y < (int) plot.getBottom() + 2; ++y)
    {
        const auto ink = inkOf (image.getPixelAt (x, y), stroke);
        if (ink > 0.4f)
        {
            sum += ink * ((float) y + 0.5f);
            weight += ink;
        }
    }
    return weight > 0.0f ? std::optional<float> (sum / weight) : std::nullopt;
}

// Rows of the plot in which a stroke's ink appears at all.
int rowsInked (const juce::Image& image, juce::Colour stroke, juce::Rectangle<float> plot)
{
    int rows = 0;
    for (auto y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
        for (auto x = (int) plot.getX(); x < (int) plot.getRight(); ++x)
            if (inkOf (image.getPixelAt (x, y), stroke) > 0.4f)
            {
                ++rows;
                break;
            }
    return rows;
}
} // namespace

TEST (OscillatorView, SineMorphDrawsOneCycleOfASine)
{
    lum::ui::OscillatorView view ("OSC 1");
    view.setBounds (0, 0, 117, 120);
    view.setInput ({ 0.0f, 1, 0.0f });
    const auto image = snapshot (view);
    const auto plot = view.plotArea();

    for (auto x = (int) plot.getX() + 1; x < (int) plot.getRight() - 1; ++x)
    {
        const auto phase = ((float) x + 0.5f - plot.getX()) / plot.getWidth();
        const auto expected = plot.getCentreY() - view.unitHeight() * std::sin (juce::MathConstants<float>::twoPi * phase);
        const auto row = strokeRow (image, x, currentTheme().accent, plot);
        ASSERT_TRUE (row.has_value()) << "x " << x;
        EXPECT_NEAR (*row, expected, 1.0f) << "x " << x;
    }
}

TEST (OscillatorView, UnisonCopiesFanOutWithDetune)
{
    lum::ui::OscillatorView view ("OSC 1");
    view.setBounds (0, 0, 117, 120);
    const auto faintPixels = [&view] (lum::ui::OscillatorView::Input input)
    {
        view.setInput (input);
        const auto image = snapshot (view);
        const auto plot = view.plotArea();
        int count = 0;
        for (auto y = (int) plot.getY(); y < (int) plot.getBottom(); ++y)
            for (auto x = (int) plot.getX(); x < (int) plot.getRight(); ++x)
                if (const auto ink = inkOf (image.getPixelAt (x, y), currentTheme().accent); ink > 0.15f && ink < 0.5f)
                    ++count;
        return count;
    };

    const auto single = faintPixels ({ 0.66f, 1, 1.0f });
    EXPECT_GT (faintPixels ({ 0.66f, 3, 1.0f }), single + 150);
    EXPECT_GT (faintPixels ({ 0.66f, 5, 1.0f }), faintPixels ({ 0.66f, 5, 0.1f }) + 100);
}

// With the damping of a maximally flat filter the low-pass is 3 dB down exactly at its cutoff.
TEST (FilterView, LowPassAtOneKilohertzCrossesMinusThreeDecibelsAtOneKilohertz)
{
    const auto flatResonance = std::sqrt ((1.0f / std::sqrt (2.0f) - 0.5f) / 24.0f);
    ASSERT_NEAR (lum::syn::Svf::dampingFor (flatResonance), std::sqrt (2.0f), 1.0e-5f);

    lum::ui::FilterView view;
    view.setBounds (0, 0, 195, 120);
    view.setInput ({ lum::syn::FilterMode::lowPass, 1000.0f, flatResonance, 48000.0 });
    const auto image = snapshot (view);
    const auto plot = view.plotArea();

    // The cutoff mark covers the curve at 1 kHz itself: read it two columns either side and interpolate.
    const auto x = view.xForFrequency (1000.0);
    const auto left = (int) x - 2, right = (int) x + 2;
    const auto leftRow = strokeRow (image, left, currentTheme().accent, plot);
    const auto rightRow = strokeRow (image, right, currentTheme().accent, plot);
    ASSERT_TRUE (leftRow.has_value() && rightRow.has_value());
    const auto row = *leftRow + (*rightRow - *leftRow) * (x - ((float) left + 0.5f)) / (float) (right - left);
    EXPECT_NEAR (row, view.yForDecibels (-3.0f), 1.0f);

    // The cutoff mark stands at the same place, clear of the curve near the top of the plot.
    auto mark = 0.0f;
    for (auto column = (int) x - 1; column <= (int) x + 1; ++column)
        mark = juce::jmax (mark, inkOf (image.getPixelAt (column, (int) plot.getY() + 3), currentTheme().accent2));
    EXPECT_GT (mark, 0.4f);
}

TEST (FilterView, EachModePassesItsOwnBand)
{
    lum::ui::FilterView view;
    view.setBounds (0, 0, 195, 120);
    const auto rowAt = [&view] (const juce::Image& image, double hz)
    {
        return strokeRow (image, (int) view.xForFrequency (hz), currentTheme().accent, view.plotArea()).value_or (-1.0f);
    };

    // The quieter frequencies stay within the panel's 66 dB.
    using lum::syn::FilterMode;
    struct Case { FilterMode mode; double louder, quieter; };
    const Case cases[] = { { FilterMode::lowPass, 100.0, 3000.0 }, { FilterMode::bandPass, 1000.0, 300.0 },
                           { FilterMode::bandPass, 1000.0, 3000.0 }, { FilterMode::highPass, 10000.0, 300.0 } };
    for (const auto& c : cases)
    {
        view.setInput ({ c.mode, 1000.0f, 0.3f, 48000.0 });
        const auto image = snapshot (view);
        EXPECT_LT (rowAt (image, c.louder), rowAt (image, c.quieter) - 10.0f) << "mode " << (int) c.mode;
    }
}

// The amplitude curve's highest point sits where its attack ends on the shared time axis.
TEST (EnvelopeView, LongerAttackMovesThePeakRight)
{
    lum::ui::EnvelopeView view;
    view.setBounds (0, 0, 195, 120);

    const auto peakX = [&view] (float attack)
    {
        const lum::ui::EnvelopeView::Stages amp { attack, 0.4f, 0.5f, 0.3f };
        view.setInput ({ amp, amp, 0.5f });
        const auto image = snapshot (view);
        const auto plot = view.plotArea();
        for (auto y = (int) plot.getY() - 2; y < (int) plot.getBottom(); ++y)
        {
            float sum = 0.0f;
            int count = 0;
            for (auto x = (int) plot.getX(); x < (int) plot.getRight(); ++x)
                if (inkOf (image.getPixelAt (x, y), currentTheme().accent) > 0.5f)
                    sum += (float) x + 0.5f, ++count;
            if (count > 0)
                return sum / (float) count;
        }
        return -1.0f;
    };
    const auto expectedX = [&view] (float attack)
    {
        return view.plotArea().getX() + view.plotArea().getWidth() * (float) (attack / view.axisSeconds());
    };

    const auto shortPeak = peakX (0.05f);
    EXPECT_NEAR (shortPeak, expectedX (0.05f), 2.0f);
    const auto longPeak = peakX (0.6f);
    EXPECT_NEAR (longPeak, expectedX (0.6f), 2.0f);
    EXPECT_GT (longPeak, shortPeak + 20.0f);
}

// Fed as the open editor feeds it: from the processor's blocks, through the scope feed.
TEST (ScopeView, FlatInSilenceAndShowsAPlayedNote)
{
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    processor.scopeFeed.open();
    lum::ui::ScopeView scope;
    scope.setBounds (0, 0, 208, 120);

    juce::AudioBuffer<float> audio (2, 256);
    std::array<float, ScopeFeed::capacity> samples {};
    const auto play = [&] (juce::MidiBuffer midi)
    {
        for (int block = 0; block < 40; ++block)
        {
            processor.processBlock (audio, midi);
            midi.clear();
            scope.append (samples.data(), processor.scopeFeed.pull (samples.data(), (int) samples.size()));
        }
        return snapshot (scope);
    };

    const auto plot = scope.plotArea();
    const auto silent = play ({});
    EXPECT_TRUE (scope.isFlat());
    EXPECT_LE (rowsInked (silent, currentTheme().textMuted, plot), 3);
    EXPECT_EQ (rowsInked (silent, currentTheme().accent2, plot), 0);

    juce::MidiBuffer noteOn;
    noteOn.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    const auto playing = play (noteOn);
    EXPECT_FALSE (scope.isFlat());
    EXPECT_GT (rowsInked (playing, currentTheme().accent2, plot), 20);
}

// A wave that rises through zero twice a period, fed in stretches that are no whole number of its
// periods: once a note is shown, the picture stands still.
TEST (ScopeView, StandsStillOnAWaveRisingThroughZeroTwiceAPeriod)
{
    constexpr int period = 200;
    std::vector<float> stretch (1650);
    lum::ui::ScopeView scope;
    scope.setBounds (0, 0, 208, 120);

    std::vector<juce::Image> pictures;
    for (int frame = 0, sample = 0; frame < 6; ++frame)
    {
        for (auto& s : stretch)
        {
            const auto phase = 6.283185307179586 * (double) (sample++ % period) / period;
            s = (float) (0.3 * std::sin (phase) + 0.6 * std::sin (2.0 * phase + 0.5));
        }
        scope.append (stretch.data(), (int) stretch.size());
        pictures.push_back (snapshot (scope));
    }

    ASSERT_FALSE (scope.isFlat());
    for (size_t frame = 2; frame < pictures.size(); ++frame)
        EXPECT_TRUE (samePixels (pictures[frame], pictures[1])) << frame;
}

// The same pictures whether the band followed a program change or was opened after it.
TEST (DisplayBand, FollowsAProgramChange)
{
    NimboProcessor processor;
    DisplayBand band (processor, processor.apvts, processor.scopeFeed, processor.meterLevels.output);
    band.setBounds (0, 0, 864, 120);
    const auto before = snapshot (band);

    processor.setCurrentProgram (3);
    band.refresh();
    const auto after = snapshot (band);
    EXPECT_FALSE (samePixels (before, after, 8));

    DisplayBand opened (processor, processor.apvts, processor.scopeFeed, processor.meterLevels.output);
    opened.setBounds (band.getBounds());
    EXPECT_TRUE (samePixels (after, snapshot (opened)));
}
