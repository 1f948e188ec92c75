#include "ReverbDecayView.h"

#include "Theme.h"

namespace lum::ui
{
ReverbDecayView::ReverbDecayView() : BandPanel ("DECAY")
{
    showNote();
}

void ReverbDecayView::showNote()
{
    setNote (juce::String (input.decaySeconds, 2) + " s", currentTheme().accent2);
}

void ReverbDecayView::setInput (const Input& newInput)
{
    if (newInput == input)
        return;
    input = newInput;
    showNote();
    repaint();
}

void ReverbDecayView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();
    const auto end = (double) input.preDelaySeconds + input.decaySeconds;
    const auto axis = axisHolding (end, { 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 40.0 });
    const auto xFor = [&] (double seconds) { return area.getX() + area.getWidth() * (float) (seconds / axis); };

    // From 0 dB at the top to -60 dB at the bottom.
    juce::Path fall;
    fall.startNewSubPath (xFor (input.preDelaySeconds), area.getBottom());
    fall.lineTo (xFor (input.preDelaySeconds), area.getY());
    fall.lineTo (xFor (end), area.getBottom());

    auto fill = fall;
    fill.closeSubPath();
    g.setColour (theme.accent.withAlpha ((juce::uint8) 0x18));
    g.fillPath (fill);
    g.setColour (theme.accent);
    g.strokePath (fall, juce::PathStrokeType (1.5f));
}
} // namespace lum::ui
