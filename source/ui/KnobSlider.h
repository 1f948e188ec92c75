#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lum::ui
{
// A knob's slider played from the keyboard as well: arrows move it by a hundredth of its travel (at
// least one of its steps), Page Up and Page Down by a tenth, Home and End to its ends, Delete or
// Backspace back to its default, Enter opens its value box for typing. Each key is one complete
// change, so hosts and undo see it as they see a drag. Every other key goes on to the window.
class KnobSlider : public juce::Slider,
                   private juce::Label::Listener
{
public:
    KnobSlider();

    bool keyPressed (const juce::KeyPress& key) override;
    void childrenChanged() override;

    static constexpr double smallStep = 0.01; // of the knob's travel
    static constexpr double largeStep = 0.1;

private:
    void moveBy (double travel);
    void labelTextChanged (juce::Label*) override {}
    // A value typed after Enter hands the focus back to the knob, so Tab and the arrows go on from it.
    void editorHidden (juce::Label*, juce::TextEditor&) override;

    bool typingFromKeys = false;
};
} // namespace lum::ui
