#pragma once

#include "TextBoxOnDemand.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace lum::ui
{
// A question, a name to type or a one-line message, drawn over the window that owns it. Plug-in hosts
// forbid modal loops, so nothing waits: the answer arrives through the callback, and the rest of the
// window stays as it is underneath.
class InlineDialog : public juce::Component
{
public:
    InlineDialog();

    // A name to type, offered with a suggestion; OK (or Return) hands it over.
    void askForName (const juce::String& question, const juce::String& suggestion,
                     std::function<void (const juce::String&)> onName);
    // A sound's name, its category from the list given ("" for none) and its author, offered filled in.
    struct SoundDetails
    {
        juce::String name, category, author;
    };
    void askForSound (const juce::String& question, const SoundDetails& suggestion, const juce::StringArray& categories,
                      std::function<void (const SoundDetails&)> onDetails);
    // OK or Cancel.
    void confirm (const juce::String& question, std::function<void()> onYes);
    // One line and OK.
    void tell (const juce::String& message);

    void dismiss();
    const juce::String& text() const { return question; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void open (const juce::String& message, bool withName, bool withCancel, bool withDetails = false);
    juce::Rectangle<int> panel() const;
    void accept();

    juce::String question;
    juce::Rectangle<int> authorRow;
    void setUpField (juce::TextEditor& box);
    void showName (const juce::String& suggestion);

    TextBoxOnDemand name { *this, [this] (juce::TextEditor& box) { setUpField (box); } };
    TextBoxOnDemand author { *this, [this] (juce::TextEditor& box) { setUpField (box); } };
    juce::ComboBox category;
    juce::TextButton ok { "OK" }, cancel { "Cancel" };
    std::function<void()> onAccept;
};
} // namespace lum::ui
