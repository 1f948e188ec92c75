#pragma once

#include "presets/BrowserMemory.h"
#include "presets/LoadedPreset.h"
#include "presets/SoundSearch.h"
#include "ui/TextBoxOnDemand.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Every sound in one list inside the editor window: a search that narrows the list as it is typed
// (name, category and author, case and accents ignored), a category filter, favourites marked with a
// star and shown first when asked. A click or Enter loads the sound; arrows move the selection;
// Escape closes. The previous and next buttons step through the list as it is filtered, open or not.
class SoundBrowser : public juce::Component,
                     private juce::ListBoxModel,
                     private juce::KeyListener
{
public:
    SoundBrowser (const LoadedPreset& loaded, BrowserMemory& memory, PresetLibrary library = PresetLibrary());

    // Loads the sound chosen; a user file is read again, so a refusal still reaches the musician.
    std::function<void (const SoundCatalogue::Sound&)> onLoad;

    // Reads the folder and the favourites again, then shows the list with the loaded sound selected.
    void open();
    void close();
    // Loads the next loadable sound (direction 1) or the previous one (-1) in the filtered order.
    void step (int direction);

    // What is shown now, in order; for the tests and the stepping.
    std::vector<SoundCatalogue::Sound> shownSounds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    static constexpr int rowHeight = 24; // pixels
    static constexpr int starWidth = 28; // pixels at the left of each row that toggle the favourite

private:
    int getNumRows() override { return (int) shown.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void returnKeyPressed (int row) override { load (row); }
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    void setUpSearch (juce::TextEditor& box);
    void gather();
    void filter();
    void load (int row);
    std::optional<size_t> loadedIndex() const;

    const LoadedPreset& loaded;
    BrowserMemory& memory;
    PresetLibrary library;
    std::vector<SoundCatalogue::Sound> sounds;
    std::vector<size_t> shown;
    SoundSearch::Filter currentFilter;
    bool gathered = false;

    lum::ui::TextBoxOnDemand search { *this, [this] (juce::TextEditor& box) { setUpSearch (box); } };
    juce::ComboBox category;
    juce::ToggleButton favouritesFirst { "Favourites first" };
    juce::TextButton closeButton { "Close" };
    juce::ListBox list { "Sounds", this };
    juce::String message; // a favourite that could not be kept
};
