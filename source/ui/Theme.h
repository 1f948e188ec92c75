#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lum::ui
{
// The one palette and size set that every piece of drawing reads. Colours first, then sizes.
struct Theme
{
    juce::Colour background;
    juce::Colour panel;
    juce::Colour surface;
    juce::Colour track;
    juce::Colour outline;
    juce::Colour accent;
    juce::Colour accentBright;
    juce::Colour accent2;
    juce::Colour text;
    juce::Colour textDim;
    juce::Colour textMuted;
    juce::Colour danger;
    juce::Colour valueBoxOutline; // the frame of the value boxes under the knobs

    float knobThickness; // arc thickness as a fraction of the knob radius
    float titleSize;     // pixels
    float labelSize;     // pixels
    float smallSize;     // pixels
};

// Near-black with an amber accent.
Theme obsidianTheme();

// The process-wide record, filled from obsidianTheme() on first use. Nothing writes it today; a choice
// of palette would, here and nowhere else.
Theme& mutableTheme();

// The same record as drawing reads it.
inline const Theme& currentTheme() { return mutableTheme(); }

// The ring around the control that has the keyboard's focus.
void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area);

// Bold monospaced face of the given pixel height.
juce::Font monoFont (float height);

// Sans-serif face of the given pixel height.
juce::Font sansFont (float height, bool bold);
} // namespace lum::ui
