#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lum::ui
{
// One picture of the display band: a rounded panel in the theme's panel colours with a small caption
// in its top-left corner, and the picture itself drawn by the subclass inside plotArea().
class BandPanel : public juce::Component
{
public:
    explicit BandPanel (const juce::String& caption);

    void paint (juce::Graphics& g) override;

    // Where the picture goes: inside the panel, below the caption line.
    juce::Rectangle<float> plotArea() const;

protected:
    virtual void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) = 0;

    // A time axis's length: the shortest of the lengths, given in rising order, that holds seconds, so a
    // longer time shows as a longer shape rather than the same one; the longest when none does.
    static double axisHolding (double seconds, std::initializer_list<double> lengths);

    // Text at the caption line's right end, such as a value the picture shows.
    void setNote (const juce::String& text, juce::Colour colour);

private:
    juce::String caption, note;
    juce::Colour noteColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandPanel)
};
} // namespace lum::ui
