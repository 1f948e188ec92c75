#include "FilterView.h"

#include "Theme.h"
#include "syn/filters/Svf.h"

#include <cmath>

namespace lum::ui
{
namespace
{
constexpr double lowestHz = 20.0;
constexpr double highestHz = 20000.0;
// Full resonance peaks near +28 dB; below -36 dB the curve leaves the panel.
constexpr float topDb = 30.0f;
constexpr float bottomDb = -36.0f;
} // namespace

FilterView::FilterView() : BandPanel ("FILTER") {}

bool FilterView::setInput (const Input& newInput)
{
    if (newInput == input)
        return false;
    input = newInput;
    const char* modes[] = { "LP", "BP", "HP" };
    setNote (modes[(int) input.mode], currentTheme().accent2);
    repaint();
    return true;
}

float FilterView::xForFrequency (double hz) const
{
    const auto area = plotArea();
    const auto proportion = std::log (hz / lowestHz) / std::log (highestHz / lowestHz);
    return area.getX() + area.getWidth() * (float) proportion;
}

float FilterView::yForDecibels (float db) const
{
    const auto area = plotArea();
    return area.getY() + area.getHeight() * (topDb - db) / (topDb - bottomDb);
}

void FilterView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();

    g.setColour (theme.track);
    for (const auto hz : { 100.0, 1000.0, 10000.0 })
        g.drawVerticalLine ((int) xForFrequency (hz), area.getY(), area.getBottom());
    g.drawHorizontalLine ((int) yForDecibels (0.0f), area.getX(), area.getRight());

    lum::syn::Svf filter;
    filter.sampleRate = input.sampleRate > 0.0 ? input.sampleRate : 48000.0;
    filter.setCoefficients (input.cutoff, lum::syn::Svf::dampingFor (input.resonance));

    // One point per pixel column, each column's frequency read back from the axis.
    juce::Path curve;
    const auto columns = juce::jmax (1, (int) area.getWidth());
    const auto span = std::log (highestHz / lowestHz);
    for (int i = 0; i <= columns; ++i)
    {
        const auto x = area.getX() + area.getWidth() * (float) i / (float) columns;
        const auto hz = lowestHz * std::exp (span * (double) i / (double) columns);
        const auto gain = filter.magnitudeAt (hz, input.mode);
        const auto db = juce::jlimit (bottomDb - 6.0f, topDb + 6.0f, 20.0f * std::log10 (juce::jmax (gain, 1.0e-10f)));
        const auto y = yForDecibels (db);
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    auto fill = curve;
    fill.lineTo (area.getRight(), area.getBottom() + 8.0f);
    fill.lineTo (area.getX(), area.getBottom() + 8.0f);
    fill.closeSubPath();
    g.setColour (theme.accent.withAlpha ((juce::uint8) 0x18));
    g.fillPath (fill);

    const auto cutoffX = xForFrequency (juce::jlimit (lowestHz, highestHz, (double) input.cutoff));
    g.setColour (theme.accent2);
    g.drawLine (cutoffX, area.getY(), cutoffX, area.getBottom(), 1.0f);

    g.setColour (theme.accent);
    g.strokePath (curve, juce::PathStrokeType (1.5f));
}
} // namespace lum::ui
