#include "OscillatorView.h"

#include "Theme.h"
#include "syn/oscillators/WavetableOsc.h"

#include <cmath>

namespace lum::ui
{
namespace
{
constexpr int pointsPerPixel = 4; // enough that the reader picks the bank's full-bandwidth tables
constexpr float heightUsed = 0.9f; // share of the half-height a full-scale wave reaches
constexpr float maxDetuneCents = 40.0f; // the voices' spread at full detune
// The copies' phase offset per unit of detune and position: a cent is too small to see over one cycle,
// so the copies fan out in proportion to the detune instead.
constexpr double copyFan = 0.25;
} // namespace

OscillatorView::OscillatorView (const juce::String& captionText) : BandPanel (captionText) {}

bool OscillatorView::setInput (const Input& newInput)
{
    if (newInput == input)
        return false;
    input = newInput;
    repaint();
    return true;
}

float OscillatorView::unitHeight() const
{
    return plotArea().getHeight() * 0.5f * heightUsed;
}

juce::Path OscillatorView::cycle (juce::Rectangle<float> area, double cycles, double startPhase) const
{
    const auto points = juce::jmax (2, (int) area.getWidth() * pointsPerPixel);
    lum::syn::WavetableOsc osc;
    osc.morph = juce::jlimit (0.0f, 1.0f, input.morph) * 3.0f;
    osc.increment = cycles / points;
    osc.phase = startPhase - std::floor (startPhase);

    const auto unit = unitHeight();
    juce::Path path;
    for (int i = 0; i <= points; ++i)
    {
        const auto x = area.getX() + area.getWidth() * (float) i / (float) points;
        const auto y = area.getCentreY() - unit * osc.next();
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

void OscillatorView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();

    g.setColour (theme.track);
    g.drawHorizontalLine ((int) area.getCentreY(), area.getX(), area.getRight());

    // The unison voices as the voices spread them: evenly from the lowest to the highest detune.
    const auto copies = juce::jlimit (1, 5, input.unison);
    if (copies > 1)
    {
        g.setColour (theme.accent.withAlpha ((juce::uint8) 0x50));
        for (int j = 0; j < copies; ++j)
        {
            const auto position = 2.0 * j / (copies - 1) - 1.0;
            const auto ratio = std::exp2 (maxDetuneCents * input.detune * position / 1200.0);
            g.strokePath (cycle (area, ratio, copyFan * input.detune * position), juce::PathStrokeType (1.0f));
        }
    }

    g.setColour (theme.accent);
    g.strokePath (cycle (area, 1.0, 0.0), juce::PathStrokeType (1.5f));
}
} // namespace lum::ui
