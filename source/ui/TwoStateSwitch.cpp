#include "TwoStateSwitch.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr float cornerSize = 4.0f; // pixels
constexpr float lineWidth = 1.0f;  // pixels
} // namespace

TwoStateSwitch::TwoStateSwitch (const juce::String& offNameToShow, const juce::String& onNameToShow)
    : offName (offNameToShow), onName (onNameToShow)
{
    setRepaintsOnMouseActivity (false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

void TwoStateSwitch::setOn (bool shouldBeOn)
{
    if (on == shouldBeOn)
        return;
    on = shouldBeOn;
    repaint();
}

void TwoStateSwitch::mouseUp (const juce::MouseEvent& event)
{
    // A right click is for the control's menu, such as MIDI learn's.
    if (getLocalBounds().contains (event.getPosition()) && ! event.mods.isPopupMenu())
        flip();
}

bool TwoStateSwitch::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::spaceKey) && ! key.isKeyCode (juce::KeyPress::returnKey))
        return false;
    flip();
    return true;
}

void TwoStateSwitch::flip()
{
    setOn (! on);
    if (onChange)
        onChange (on);
}

void TwoStateSwitch::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const auto area = getLocalBounds().toFloat().reduced (lineWidth * 0.5f);

    g.setColour (theme.surface);
    g.fillRoundedRectangle (area, cornerSize);

    auto lit = area;
    lit = on ? lit.removeFromRight (area.getWidth() * 0.5f) : lit.removeFromLeft (area.getWidth() * 0.5f);
    g.setColour (theme.accent);
    g.fillRoundedRectangle (lit, cornerSize);

    g.setColour (theme.outline);
    g.drawRoundedRectangle (area, cornerSize, lineWidth);

    g.setFont (monoFont (theme.smallSize));
    auto halves = area;
    const auto left = halves.removeFromLeft (area.getWidth() * 0.5f);
    g.setColour (on ? theme.textDim : theme.background);
    g.drawText (offName, left, juce::Justification::centred, false);
    g.setColour (on ? theme.background : theme.textDim);
    g.drawText (onName, halves, juce::Justification::centred, false);

    if (hasKeyboardFocus (false))
        drawFocusRing (g, getLocalBounds().toFloat());
}
} // namespace lum::ui
