#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace lum::ui
{
// A file to open, chosen inside the window that owns the panel: a desktop's own file dialog is a
// window of its own, which some hosts let fall behind their plug-in windows.
class FilePanel : public juce::Component,
                  private juce::FileBrowserListener
{
public:
    FilePanel();
    ~FilePanel() override;

    // Shows the files of the folder matching the patterns ("*.scl"); chosen hands over the file.
    void open (const juce::String& title, const juce::String& patterns, const juce::File& folder,
               std::function<void (const juce::File&)> chosen);
    // What Open, or a double click, does with a file.
    void choose (const juce::File& file);
    void dismiss();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File& file) override { choose (file); }
    void browserRootChanged (const juce::File&) override {}

    juce::String heading;
    std::unique_ptr<juce::WildcardFileFilter> filter;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    juce::TextButton openButton { "Open" }, cancel { "Cancel" };
    std::function<void (const juce::File&)> onChosen;
};
} // namespace lum::ui
