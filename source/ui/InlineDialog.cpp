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
constexpr int labelWidth = 80;   // pixels before the category and author fields
const juce::String noCategory { "(none)" };
} // namespace

InlineDialog::InlineDialog()
{
    setVisible (false);
    setWantsKeyboardFocus (true);
    ok.onClick = [this] { accept(); };
    cancel.onClick = [this] { dismiss(); };
    addChildComponent (category);
    addAndMakeVisible (ok);
    addChildComponent (cancel);
}

void InlineDialog::setUpField (juce::TextEditor& box)
{
    box.setFont (sansFont (15.0f, false));
    box.onReturnKey = [this] { accept(); };
    box.onEscapeKey = [this] { dismiss(); };
}

// The name box is focused with its text selected, so typing replaces the suggestion.
void InlineDialog::showName (const juce::String& suggestion)
{
    auto& box = name.show();
    box.setText (suggestion, false);
    box.selectAll();
    // An editor that is not on screen (not shown by its host yet) has no keyboard to give.
    if (box.isShowing())
        box.grabKeyboardFocus();
}

void InlineDialog::askForName (const juce::String& message, const juce::String& suggestion,
                               std::function<void (const juce::String&)> onName)
{
    onAccept = [this, onName = std::move (onName)] { onName (name.text()); };
    open (message, true, true);
    showName (suggestion);
}

void InlineDialog::askForSound (const juce::String& message, const SoundDetails& suggestion,
                                const juce::StringArray& categories, std::function<void (const SoundDetails&)> onDetails)
{
    category.clear (juce::dontSendNotification);
    category.addItem (noCategory, 1);
    category.addItemList (categories, 2);
    category.setSelectedItemIndex (juce::jmax (0, categories.indexOf (suggestion.category) + 1), juce::dontSendNotification);

    onAccept = [this, onDetails = std::move (onDetails)]
    {
        const auto chosen = category.getSelectedItemIndex() > 0 ? category.getText() : juce::String();
        onDetails ({ name.text(), chosen, author.text().trim() });
    };
    open (message, true, true, true);
    author.box()->setText (suggestion.author, false);
    showName (suggestion.name);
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

void InlineDialog::open (const juce::String& message, bool withName, bool withCancel, bool withDetails)
{
    question = message;
    if (withName)
        name.show();
    else
        name.hide();
    if (withDetails)
        author.show();
    else
        author.hide();
    category.setVisible (withDetails);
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
    name.hide();
    author.hide();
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

juce::Rectangle<int> InlineDialog::panel() const
{
    const auto height = panelHeight + (category.isVisible() ? 2 * rowHeight : 0);
    return getLocalBounds().withSizeKeepingCentre (juce::jmin (panelWidth, getWidth()), juce::jmin (height, getHeight()));
}

void InlineDialog::resized()
{
    auto area = panel().reduced (padding);
    area.removeFromTop (rowHeight); // the question
    auto buttons = area.removeFromBottom (rowHeight);
    ok.setBounds (buttons.removeFromRight (80));
    buttons.removeFromRight (8);
    cancel.setBounds (buttons.removeFromRight (80));
    if (category.isVisible())
    {
        authorRow = area.removeFromBottom (rowHeight).withTrimmedLeft (labelWidth).reduced (0, 2);
        category.setBounds (area.removeFromBottom (rowHeight).withTrimmedLeft (labelWidth).reduced (0, 2));
    }
    if (auto* box = author.box())
        box->setBounds (authorRow);
    if (auto* box = name.box())
        box->setBounds (area.reduced (0, 4));
}

void InlineDialog::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    g.fillAll (theme.background.withAlpha (0.6f));

    const auto area = panel();
    g.setColour (theme.panel);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
    g.setColour (theme.accent);
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 6.0f, 1.0f);

    g.setColour (theme.text);
    g.setFont (sansFont (15.0f, false));
    g.drawFittedText (question, area.reduced (padding).removeFromTop (rowHeight), juce::Justification::centredLeft, 1);

    if (category.isVisible())
    {
        g.setColour (theme.textDim);
        g.drawText ("Category", category.getBounds().withX (area.getX() + padding).withWidth (labelWidth), juce::Justification::centredLeft);
        g.drawText ("Author", authorRow.withX (area.getX() + padding).withWidth (labelWidth), juce::Justification::centredLeft);
    }
}
} // namespace lum::ui
