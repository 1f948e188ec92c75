#include "InlineDialog.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr int panelWidth = 420;  // pixels
constexpr int panelHeight = 132; // pixels
constexpr int padding = 14;      // pixels
constexpr int rowHeight = 28;    // pixels

juce::Rectangle<int> panelIn (juce::Rectangle<int> area)
{
    return area.withSizeKeepingCentre (juce::jmin (panelWidth, area.getWidth()), juce::jmin (panelHeight, area.getHeight()));
}
} // namespace

InlineDialog::InlineDialog()
{
    setVisible (false);
    setWantsKeyboardFocus (true);
    name.setFont (sansFont (15.0f, false));
    name.onReturnKey = [this] { accept(); };
    name.onEscapeKey = [this] { dismiss(); };
    ok.onClick = [this] { accept(); };
    cancel.onClick = [this] { dismiss(); };
    addChildComponent (name);
    addAndMakeVisible (ok);
    addChildComponent (cancel);
}

void InlineDialog::askForName (const juce::String& message, const juce::String& suggestion,
                               std::function<void (const juce::String&)> onName)
{
    name.setText (suggestion, false);
    onAccept = [this, onName = std::move (onName)] { onName (name.getText()); };
    open (message, true, true);
    name.selectAll();
    // An editor that is not on screen (not shown by its host yet) has no keyboard to give.
    if (name.isShowing())
        name.grabKeyboardFocus();
}

void InlineDialog::confirm (const juce::String& message, std::function<void()> onYes)
{
    onAccept = std::move (onYes);
    open (message, false, true);
}

void InlineDialog::tell (const juce::String& message)
{
    onAccept = nullptr;
    open (message, false, false);
}

void InlineDialog::open (const juce::String& message, bool withName, bool withCancel)
{
    question = message;
    name.setVisible (withName);
    cancel.setVisible (withCancel);
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    setVisible (true);
    toFront (! withName);
    resized();
    repaint();
}

void InlineDialog::dismiss()
{
    setVisible (false);
    onAccept = nullptr;
}

// The callback may open the dialog again (a name that exists asks before replacing), so it is taken
// out before it runs.
void InlineDialog::accept()
{
    auto action = std::move (onAccept);
    dismiss();
    if (action)
        action();
}

bool InlineDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        dismiss();
    else if (key == juce::KeyPress::returnKey)
        accept();
    else
        return false;
    return true;
}

void InlineDialog::resized()
{
    auto panel = panelIn (getLocalBounds()).reduced (padding);
    panel.removeFromTop (rowHeight); // the question
    auto buttons = panel.removeFromBottom (rowHeight);
    ok.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (8);
    cancel.setBounds (buttons.removeFromRight (80));
    name.setBounds (panel.reduced (0, 4));
}

void InlineDialog::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    g.fillAll (theme.background.withAlpha (0.6f));

    const auto panel = panelIn (getLocalBounds());
    g.setColour (theme.panel);
    g.fillRoundedRectangle (panel.toFloat(), 6.0f);
    g.setColour (theme.accent);
    g.drawRoundedRectangle (panel.toFloat().reduced (0.5f), 6.0f, 1.0f);

    g.setColour (theme.text);
    g.setFont (sansFont (15.0f, false));
    g.drawFittedText (question, panel.reduced (padding).removeFromTop (rowHeight), juce::Justification::centredLeft, 1);
}
} // namespace lum::ui
