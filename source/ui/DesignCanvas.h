#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lum::ui
{
// A window's design at a fixed size in design pixels, shown at any zoom. The children are laid out
// once in design pixels and the whole is scaled by a transform, so paths, text and cached pictures
// are drawn at the physical resolution rather than stretched.
class DesignCanvas : public juce::Component
{
public:
    DesignCanvas (int width, int height);

    // Paints what lies behind the children, in design pixels.
    std::function<void (juce::Graphics&)> paintBehind;

    // Fills the parent's area: the zoom is the parent's width over the design's.
    void fitParent();
    float zoom() const { return shownZoom; }

    void paint (juce::Graphics& g) override;

private:
    float shownZoom = 1.0f;
};
} // namespace lum::ui
