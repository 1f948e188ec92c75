#include "BandPanel.h"

#include "Theme.h"

#include <iterator>

namespace lum::ui
{
namespace
{
constexpr float cornerSize = 4.0f;  // pixels
constexpr float captionHeight = 16.0f; // pixels
constexpr float inset = 6.0f;       // pixels between the panel's edge and the picture
} // namespace

BandPanel::BandPanel (const juce::String& captionText) : caption (captionText) {}

juce::Rectangle<float> BandPanel::plotArea() const
{
    auto area = getLocalBounds().toFloat().reduced (inset);
    area.removeFromTop (captionHeight - inset + 2.0f);
    return area;
}

double BandPanel::axisHolding (double seconds, std::initializer_list<double> lengths)
{
    for (const auto length : lengths)
        if (seconds <= length)
            return length;
    return *std::prev (lengths.end());
}

void BandPanel::setNote (const juce::String& text, juce::Colour colour)
{
    note = text;
    noteColour = colour;
}

void BandPanel::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (theme.panel);
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (theme.outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, 1.0f);

    const auto captionLine = bounds.reduced (inset, 0.0f).withHeight (captionHeight);
    g.setFont (monoFont (theme.smallSize));
    g.setColour (theme.textDim);
    g.drawText (caption, captionLine, juce::Justification::centredLeft, true);
    if (note.isNotEmpty())
    {
        g.setColour (noteColour);
        g.drawText (note, captionLine, juce::Justification::centredRight, true);
    }

    const auto area = plotArea();
    g.saveState();
    g.reduceClipRegion (area.expanded (2.0f).getSmallestIntegerContainer());
    paintPicture (g, area);
    g.restoreState();
}
} // namespace lum::ui
