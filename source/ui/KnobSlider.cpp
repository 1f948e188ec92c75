#include "KnobSlider.h"

namespace lum::ui
{
KnobSlider::KnobSlider()
{
    setWantsKeyboardFocus (true);
    // Tab brings the focus; a click only turns the knob, so a mouse user never sees the ring.
    setMouseClickGrabsKeyboardFocus (false);
    // Tab passes over the value box inside: Enter opens it.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

// Along the knob's travel rather than its values, so a skewed range (a cutoff in hertz) moves evenly.
void KnobSlider::moveBy (double travel)
{
    const auto before = getValue();
    auto after = proportionOfLengthToValue (juce::jlimit (0.0, 1.0, valueToProportionOfLength (before) + travel));
    // A knob of a few steps (the unison count) moves at least one of them.
    if (const auto interval = getInterval(); interval > 0.0 && std::abs (after - before) < interval)
        after = before + (travel > 0.0 ? interval : -interval);
    setValue (juce::jlimit (getMinimum(), getMaximum(), after), juce::sendNotificationSync);
}

// The value box is made again whenever the look and feel changes.
void KnobSlider::childrenChanged()
{
    juce::Slider::childrenChanged();
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            box->addListener (this);
}

void KnobSlider::editorHidden (juce::Label*, juce::TextEditor&)
{
    if (std::exchange (typingFromKeys, false) && isShowing())
        grabKeyboardFocus();
}

bool KnobSlider::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isCommandDown() || key.getModifiers().isAltDown())
        return false;

    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey)
    {
        typingFromKeys = true;
        showTextBox();
        return true;
    }

    std::function<void()> move;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        move = [this] { moveBy (smallStep); };
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        move = [this] { moveBy (-smallStep); };
    else if (code == juce::KeyPress::pageUpKey)
        move = [this] { moveBy (largeStep); };
    else if (code == juce::KeyPress::pageDownKey)
        move = [this] { moveBy (-largeStep); };
    else if (code == juce::KeyPress::homeKey)
        move = [this] { setValue (getMinimum(), juce::sendNotificationSync); };
    else if (code == juce::KeyPress::endKey)
        move = [this] { setValue (getMaximum(), juce::sendNotificationSync); };
    else if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && isDoubleClickReturnEnabled())
        move = [this] { setValue (getDoubleClickReturnValue(), juce::sendNotificationSync); };
    else
        return false;

    // Announced as a drag is, so the host and undo see one complete change per key.
    const ScopedDragNotification gesture (*this);
    move();
    return true;
}
} // namespace lum::ui
