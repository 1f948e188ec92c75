#include "LumLookAndFeel.h"

#include "Theme.h"

namespace lum::ui
{
LumLookAndFeel::LumLookAndFeel()
{
    const auto& theme = currentTheme();

    setColour (juce::ResizableWindow::backgroundColourId, theme.background);
    setColour (juce::Slider::textBoxTextColourId, theme.text);
    setColour (juce::Slider::textBoxOutlineColourId, theme.valueBoxOutline);
    setColour (juce::Slider::textBoxHighlightColourId, theme.accent.withAlpha ((juce::uint8) 0x40));
    // A value box being typed into is framed, and shows its caret, in the accent.
    setColour (juce::TextEditor::focusedOutlineColourId, theme.accent);
    setColour (juce::CaretComponent::caretColourId, theme.accent);
    setColour (juce::Label::textColourId, theme.text);
    setColour (juce::ComboBox::backgroundColourId, theme.background);
    setColour (juce::ComboBox::textColourId, theme.text);
    setColour (juce::ComboBox::outlineColourId, theme.outline);
    setColour (juce::ComboBox::arrowColourId, theme.accent);
    setColour (juce::PopupMenu::backgroundColourId, theme.panel);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, theme.accent.withAlpha ((juce::uint8) 0x40));
    setColour (juce::TextButton::buttonColourId, theme.panel);
    setColour (juce::TextButton::buttonOnColourId, theme.accent);
    setColour (juce::TextButton::textColourOffId, theme.textDim);
    setColour (juce::TextButton::textColourOnId, theme.background);
}

void LumLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    const auto& theme = currentTheme();

    // A 6-pixel margin keeps the glow, which is twice as thick as the arc, inside the component.
    const auto w = (float) juce::jmax (0, width - 12);
    const auto h = (float) juce::jmax (0, height - 12);
    const auto radius = juce::jmin (w, h) / 2.0f;
    const auto cx = (float) (x + 6) + w / 2.0f;
    const auto cy = (float) (y + 6) + h / 2.0f;

    // With no radius every shape is a point, but the body's 1-pixel outline would still leave a speck.
    if (radius <= 0.0f)
        return;

    const auto thickness = theme.knobThickness * radius;
    const auto arcRadius = radius - thickness / 2.0f;
    const auto valueAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (theme.track);
    g.strokePath (track, stroke);

    juce::Path value;
    value.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, rotaryStartAngle, valueAngle, true);
    g.setColour (theme.accent.withAlpha ((juce::uint8) 0x40));
    g.strokePath (value, juce::PathStrokeType (2.0f * thickness, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
    g.setColour (theme.accent);
    g.strokePath (value, stroke);

    const auto bodyRadius = radius - 1.7f * thickness;
    const juce::Rectangle<float> body (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);
    g.setColour (theme.surface.brighter (0.1f));
    g.fillEllipse (body);
    g.setColour (theme.outline);
    g.drawEllipse (body, 1.0f);

    // The pointer is laid out pointing up from the origin, then turned to the value and moved to the centre.
    const auto pointerLength = 0.55f * (0.88f * bodyRadius);
    juce::Path pointer;
    pointer.addRoundedRectangle (-0.32f * thickness, -0.88f * bodyRadius, 0.64f * thickness, pointerLength,
                                 0.32f * thickness, 0.32f * thickness, true, true, true, true);
    pointer.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (cx, cy));
    g.setColour (theme.accentBright);
    g.fillPath (pointer);
}
} // namespace lum::ui
