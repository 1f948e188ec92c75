#include "PaintCache.h"

namespace lum::ui
{
void PaintCache::draw (juce::Graphics& g, juce::Rectangle<int> area,
                       const std::function<void (juce::Graphics&)>& paintOpaque)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! image.isValid() || area != cachedArea || scale != cachedScale)
    {
        const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer();
        // The picture is opaque, so it needs no alpha, like the window it is copied to.
        image = juce::Image (juce::Image::RGB, juce::jmax (1, pixels.getWidth()), juce::jmax (1, pixels.getHeight()),
                             false, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (image);
        cacheGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                                        .scaled (scale));
        paintOpaque (cacheGraphics);
        cachedArea = area;
        cachedScale = scale;
    }

    g.drawImage (image, area.toFloat());
}
} // namespace lum::ui
