#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lum::ui
{
// Keeps what a paint function draws as an image at the screen's pixel scale, so an opaque picture that
// never changes (a window's background) is drawn once per size and then only copied.
class PaintCache
{
public:
    // Draws the cached picture into area, painting it first when the size or the pixel scale changed.
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const std::function<void (juce::Graphics&)>& paintOpaque);

private:
    juce::Image image;
    juce::Rectangle<int> cachedArea;
    float cachedScale = 0.0f;
};
} // namespace lum::ui
