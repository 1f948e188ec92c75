#include "DesignCanvas.h"

namespace lum::ui
{
DesignCanvas::DesignCanvas (int width, int height)
{
    setOpaque (true);
    setSize (width, height);
}

void DesignCanvas::fitParent()
{
    if (auto* parent = getParentComponent())
    {
        shownZoom = (float) parent->getWidth() / (float) getWidth();
        // No transform at all at 100 %, so that size draws exactly as an unscaled window.
        setTransform (shownZoom == 1.0f ? juce::AffineTransform() : juce::AffineTransform::scale (shownZoom));
    }
}

void DesignCanvas::paint (juce::Graphics& g)
{
    if (paintBehind)
        paintBehind (g);
}
} // namespace lum::ui
