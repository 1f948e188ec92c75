#include "EqCurveView.h"

#include "Theme.h"
#include "syn/filters/Biquad.h"

#include <cmath>

namespace lum::ui
{
namespace
{
constexpr double lowestHz = 20.0;
constexpr double highestHz = 20000.0;
constexpr float rangeDb = 12.0f; // the scale runs from -rangeDb at the bottom to +rangeDb at the top
// The editor does not know the host's rate; at this one the shelves and bell differ from any other
// common rate's only near the top of the axis.
constexpr double sampleRate = 48000.0;
} // namespace

EqCurveView::EqCurveView() : BandPanel ("RESPONSE") {}

void EqCurveView::setInput (const Input& newInput)
{
    if (newInput == input)
        return;
    input = newInput;
    repaint();
}

void EqCurveView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();
    const auto span = std::log (highestHz / lowestHz);
    const auto yFor = [&] (float db)
    { return area.getCentreY() - area.getHeight() * 0.5f * juce::jlimit (-1.2f, 1.2f, db / rangeDb); };

    g.setColour (theme.track);
    for (const auto hz : { 100.0, 1000.0, 10000.0 })
        g.drawVerticalLine ((int) (area.getX() + area.getWidth() * (float) (std::log (hz / lowestHz) / span)), area.getY(),
                            area.getBottom());
    g.drawHorizontalLine ((int) yFor (0.0f), area.getX(), area.getRight());

    using lum::syn::BiquadCoefficients;
    const BiquadCoefficients bands[] = { BiquadCoefficients::lowShelf (sampleRate, input.lowHz, input.lowGainDb),
                                         BiquadCoefficients::peak (sampleRate, input.midHz, input.midQ, input.midGainDb),
                                         BiquadCoefficients::highShelf (sampleRate, input.highHz, input.highGainDb) };

    // One point per pixel column, each column's frequency read back from the axis.
    juce::Path curve;
    const auto columns = juce::jmax (1, (int) area.getWidth());
    for (int i = 0; i <= columns; ++i)
    {
        const auto hz = lowestHz * std::exp (span * (double) i / (double) columns);
        auto gain = 1.0;
        for (const auto& band : bands)
            gain *= band.magnitudeAt (sampleRate, hz);
        const auto x = area.getX() + area.getWidth() * (float) i / (float) columns;
        const auto y = yFor ((float) (20.0 * std::log10 (juce::jmax (gain, 1.0e-6))));
        if (i == 0)
            curve.startNewSubPath (x, y);
        else
            curve.lineTo (x, y);
    }

    g.setColour (theme.accent);
    g.strokePath (curve, juce::PathStrokeType (1.5f));
}
} // namespace lum::ui
