#include "FilePanel.h"

#include "Theme.h"

namespace lum::ui
{
namespace
{
constexpr int margin = 40;    // pixels between the window's edge and the panel
constexpr int padding = 14;   // pixels
constexpr int rowHeight = 28; // pixels
} // namespace

FilePanel::FilePanel()
{
    setVisible (false);
    openButton.onClick = [this]
    {
        if (browser != nullptr && browser->getNumSelectedFiles() > 0)
            choose (browser->getSelectedFile (0));
    };
    cancel.onClick = [this] { dismiss(); };
    addAndMakeVisible (openButton);
    addAndMakeVisible (cancel);
}

FilePanel::~FilePanel()
{
    if (browser != nullptr)
        browser->removeListener (this);
}

void FilePanel::open (const juce::String& title, const juce::String& patterns, const juce::File& folder,
                      std::function<void (const juce::File&)> chosen)
{
    dismiss();
    heading = title;
    onChosen = std::move (chosen);
    filter = std::make_unique<juce::WildcardFileFilter> (patterns, "*", title);
    browser = std::make_unique<juce::FileBrowserComponent> (juce::FileBrowserComponent::openMode
                                                                | juce::FileBrowserComponent::canSelectFiles,
                                                            folder, filter.get(), nullptr);
    browser->addListener (this);
    addAndMakeVisible (*browser);

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
    setVisible (true);
    toFront (true);
    resized();
}

// The panel goes before the callback runs: a refusal it reports may open a dialog over the window.
void FilePanel::choose (const juce::File& file)
{
    auto chosen = std::move (onChosen);
    dismiss();
    if (chosen != nullptr && file.existsAsFile())
        chosen (file);
}

void FilePanel::dismiss()
{
    setVisible (false);
    onChosen = nullptr;
    if (browser != nullptr)
    {
        browser->removeListener (this);
        browser.reset();
    }
}

void FilePanel::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    g.fillAll (theme.background.withAlpha ((juce::uint8) 0xc0));
    const auto panel = getLocalBounds().reduced (margin).toFloat();
    g.setColour (theme.panel);
    g.fillRoundedRectangle (panel, 6.0f);
    g.setColour (theme.outline);
    g.drawRoundedRectangle (panel, 6.0f, 1.0f);
    g.setColour (theme.text);
    g.setFont (sansFont (15.0f, true));
    g.drawText (heading, panel.reduced ((float) padding).removeFromTop ((float) rowHeight), juce::Justification::centredLeft);
}

void FilePanel::resized()
{
    auto area = getLocalBounds().reduced (margin).reduced (padding);
    area.removeFromTop (rowHeight);
    auto buttons = area.removeFromBottom (rowHeight);
    cancel.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    openButton.setBounds (buttons.removeFromRight (90));
    if (browser != nullptr)
        browser->setBounds (area.withTrimmedBottom (8));
}
} // namespace lum::ui
