#include "Theme.h"

namespace lum::ui
{
Theme obsidianTheme()
{
    return {
        juce::Colour (0xff0c0c0e), // background
        juce::Colour (0xff141417), // panel
        juce::Colour (0xff1a1a1e), // surface
        juce::Colour (0xff26262b), // track
        juce::Colour (0xff34343b), // outline
        juce::Colour (0xffe8b24c), // accent
        juce::Colour (0xfff3d38a), // accentBright
        juce::Colour (0xff37b9a8), // accent2
        juce::Colour (0xffeceae6), // text
        juce::Colour (0xffa6988a), // textDim
        juce::Colour (0xff6f6357), // textMuted
        juce::Colour (0xffff5c4d), // danger
        juce::Colour (0xff4a4239), // valueBoxOutline
        0.16f,                     // knobThickness
        22.0f,                     // titleSize
        12.0f,                     // labelSize
        10.0f,                     // smallSize
    };
}

Theme& mutableTheme()
{
    static Theme theme = obsidianTheme();
    return theme;
}

void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (currentTheme().accentBright);
    g.drawRoundedRectangle (area.reduced (1.0f), 5.0f, 1.5f);
}

// The framework's placeholder names resolve to whatever faces the platform offers as its defaults.
juce::Font monoFont (float height)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::bold);
}

juce::Font sansFont (float height, bool bold)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace lum::ui
