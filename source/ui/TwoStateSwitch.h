#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lum::ui
{
// A small switch between two named states, drawn as two side-by-side halves with the chosen one lit.
// A click, or Space or Enter while it has the keyboard's focus, flips it and reports the new state; it
// repaints only when its state or its focus changes.
class TwoStateSwitch : public juce::Component
{
public:
    TwoStateSwitch (const juce::String& offName, const juce::String& onName);

    // Shows a state set elsewhere; onChange is not called.
    void setOn (bool shouldBeOn);
    bool isOn() const noexcept { return on; }

    std::function<void (bool)> onChange;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

private:
    void flip();

    juce::String offName, onName;
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoStateSwitch)
};
} // namespace lum::ui
