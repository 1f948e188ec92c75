#include "DelayTapsView.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr int echoes = 8;
constexpr float barWidth = 3.0f; // pixels
} // namespace

DelayTapsView::DelayTapsView() : BandPanel ("TAPS")
{
    showNote();
}

void DelayTapsView::showNote()
{
    setNote (juce::String (juce::roundToInt (input.timeMs)) + " ms", currentTheme().accent2);
}

void DelayTapsView::setInput (const Input& newInput)
{
    if (newInput == input)
        return;
    input = newInput;
    showNote();
    repaint();
}

void DelayTapsView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();
    const auto seconds = input.timeMs / 1000.0;
    // Long enough for the first four echoes.
    const auto axis = axisHolding (seconds * 4.0, { 0.5, 1.0, 2.0, 4.0, 8.0 });

    const auto middle = area.getCentreY();
    const auto half = area.getHeight() * 0.5f;
    g.setColour (theme.track);
    g.drawHorizontalLine ((int) middle, area.getX(), area.getRight());

    auto level = 1.0f;
    for (int echo = 1; echo <= echoes && seconds * echo <= axis; ++echo, level *= input.feedback)
    {
        const auto x = area.getX() + area.getWidth() * (float) (seconds * echo / axis) - barWidth * 0.5f;
        const auto height = half * level;
        // Ping-pong starts on the left, the line the dry sum goes into.
        const auto left = ! input.pingPong || echo % 2 == 1;
        const auto right = ! input.pingPong || echo % 2 == 0;
        g.setColour (theme.accent);
        if (left)
            g.fillRect (x, middle - height, barWidth, height);
        if (right)
            g.fillRect (x, middle, barWidth, height);
    }
}
} // namespace lum::ui
