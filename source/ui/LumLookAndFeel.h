#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lum::ui
{
// Dark, amber-accented style: theme colours for the framework's controls and a knob drawn our own way.
class LumLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LumLookAndFeel();
    ~LumLookAndFeel() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
} // namespace lum::ui
