#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace lum::ui
{
// A text box that exists only while it is shown. Every live juce::TextEditor registers a global mouse
// listener, which keeps the desktop's 100 ms mouse clock running and so wakes an idle window ten times
// a second. Keep it as a member of the component it sits in: it is released from that component's
// events.
class TextBoxOnDemand
{
public:
    // `setUp` styles a new box and wires its callbacks; it runs each time the box is made.
    TextBoxOnDemand (juce::Component& owner, std::function<void (juce::TextEditor&)> setUp);

    // Makes the box if it is not there and shows it in the owner.
    juce::TextEditor& show();
    // Hidden at once and released after the event being handled (whose handler may be the box's own),
    // unless it is shown again before then.
    void hide();

    juce::TextEditor* box() const { return editor.get(); }
    // The text typed, also once the box is gone.
    juce::String text() const { return editor != nullptr ? editor->getText() : kept; }

private:
    void release();

    juce::Component& owner;
    std::function<void (juce::TextEditor&)> setUp;
    std::unique_ptr<juce::TextEditor> editor;
    juce::String kept;
};
} // namespace lum::ui
