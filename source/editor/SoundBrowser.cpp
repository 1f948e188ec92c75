#include "SoundBrowser.h"

#include "ui/Theme.h"

namespace
{
constexpr int padding = 12;       // pixels inside the panel
constexpr int barHeight = 28;     // pixels of the search row
constexpr int nameWidth = 250;    // pixels
constexpr int categoryWidth = 90; // pixels
constexpr int authorWidth = 170;  // pixels
const juce::String everyCategory { "All categories" };
} // namespace

SoundBrowser::SoundBrowser (const LoadedPreset& loadedPreset, BrowserMemory& browserMemory, PresetLibrary presets)
    : loaded (loadedPreset),
      memory (browserMemory),
      library (std::move (presets))
{
    setVisible (false);
    setWantsKeyboardFocus (true);

    category.addItem (everyCategory, 1);
    category.addItemList (Presets::categories(), 2);
    category.setSelectedId (1, juce::dontSendNotification);
    category.onChange = [this] { filter(); };

    favouritesFirst.onClick = [this] { filter(); };
    closeButton.onClick = [this] { close(); };

    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, lum::ui::currentTheme().background);
    list.setColour (juce::ListBox::outlineColourId, lum::ui::currentTheme().outline);
    list.setOutlineThickness (1);

    for (auto* child : std::initializer_list<juce::Component*> { &category, &favouritesFirst, &closeButton, &list })
        addAndMakeVisible (child);
}

void SoundBrowser::setUpSearch (juce::TextEditor& box)
{
    box.setTextToShowWhenEmpty ("Search name, category or author", lum::ui::currentTheme().textMuted);
    box.setFont (lum::ui::sansFont (15.0f, false));
    box.onTextChange = [this] { filter(); };
    box.addKeyListener (this);
}

void SoundBrowser::gather()
{
    sounds = SoundCatalogue::gather (Presets::getFactoryPresets(), library);
    gathered = true;
}

void SoundBrowser::filter()
{
    const auto selected = juce::isPositiveAndBelow (list.getSelectedRow(), (int) shown.size())
                            ? std::optional<size_t> (shown[(size_t) list.getSelectedRow()])
                            : loadedIndex();

    currentFilter = { category.getSelectedId() > 1 ? category.getText() : juce::String(), search.text(),
                      favouritesFirst.getToggleState() };
    shown = SoundSearch::order (sounds, currentFilter, memory.favourites());
    list.updateContent();

    // The selection stays on the same sound while it is shown; otherwise on the first one.
    const auto at = selected.has_value() ? std::find (shown.begin(), shown.end(), *selected) - shown.begin() : 0;
    if (shown.empty())
        list.deselectAllRows();
    else
        list.selectRow (at < (int) shown.size() ? (int) at : 0);
    repaint();
}

std::optional<size_t> SoundBrowser::loadedIndex() const
{
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const auto& sound = sounds[i];
        if (loaded.source() == LoadedPreset::Source::factory ? sound.factoryProgram == loaded.factoryProgram()
                                                              : loaded.isUser() && ! sound.isFactory() && sound.name == loaded.userName())
            return i;
    }
    return std::nullopt;
}

void SoundBrowser::open()
{
    memory.reload();
    message = memory.problem().isNotEmpty() ? "Favourites not read: " + memory.problem() : juce::String();
    gather();
    list.deselectAllRows();
    filter();

    // Not brought to the front: a refusal's message must still show over it.
    setVisible (true);
    auto& box = search.show();
    resized();
    if (box.isShowing())
        box.grabKeyboardFocus();
}

void SoundBrowser::close()
{
    setVisible (false);
    search.hide();
    // The editor takes the keys again, so undo and redo keep working.
    if (auto* parent = getParentComponent(); parent != nullptr && parent->isShowing())
        parent->grabKeyboardFocus();
}

void SoundBrowser::step (int direction)
{
    // A closed browser reads the folder again, so files copied in since are stepped through too.
    if (! gathered || ! isVisible())
    {
        gather();
        shown = SoundSearch::order (sounds, currentFilter, memory.favourites());
        list.updateContent();
    }
    const auto next = SoundSearch::step (sounds, shown, loadedIndex(), direction);
    if (! next.has_value())
        return;
    if (onLoad)
        onLoad (sounds[*next]);
    list.selectRow ((int) (std::find (shown.begin(), shown.end(), *next) - shown.begin()));
    list.repaint();
}

std::vector<SoundCatalogue::Sound> SoundBrowser::shownSounds() const
{
    std::vector<SoundCatalogue::Sound> result;
    for (auto index : shown)
        result.push_back (sounds[index]);
    return result;
}

void SoundBrowser::load (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) shown.size()))
        return;
    if (onLoad)
        onLoad (sounds[shown[(size_t) row]]);
    list.repaint();
}

void SoundBrowser::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (! juce::isPositiveAndBelow (row, (int) shown.size()))
        return;
    if (event.x >= starWidth)
        return load (row);

    const auto key = sounds[shown[(size_t) row]].key();
    const auto error = memory.setFavourite (key, ! memory.isFavourite (key));
    message = error.isNotEmpty() ? "Favourite not kept: " + error : juce::String();
    filter();
}

bool SoundBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The search box keeps the focus while the arrows move through the list.
    const auto moves = key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey)
                    || key.isKeyCode (juce::KeyPress::pageUpKey) || key.isKeyCode (juce::KeyPress::pageDownKey);
    if (moves)
        return list.keyPressed (key);
    if (key.isKeyCode (juce::KeyPress::returnKey))
        load (list.getSelectedRow());
    else if (key.isKeyCode (juce::KeyPress::escapeKey))
        close();
    else
        return false;
    return true;
}

bool SoundBrowser::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    close();
    return true;
}

void SoundBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, (int) shown.size()))
        return;
    const auto& theme = lum::ui::currentTheme();
    const auto index = shown[(size_t) row];
    const auto& sound = sounds[index];

    if (selected)
        g.fillAll (theme.surface);

    juce::Path star;
    const auto centre = juce::Rectangle<float> (0.0f, 0.0f, (float) starWidth, (float) height).getCentre();
    star.addStar (centre, 5, (float) height * 0.16f, (float) height * 0.36f);
    g.setColour (memory.isFavourite (sound.key()) ? theme.accent : theme.textMuted.withAlpha (0.5f));
    if (memory.isFavourite (sound.key()))
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.0f));

    auto area = juce::Rectangle<int> (starWidth, 0, width - starWidth - padding, height);
    const auto isLoaded = loadedIndex() == index;
    g.setFont (lum::ui::sansFont (15.0f, isLoaded));
    g.setColour (isLoaded ? theme.accentBright : (sound.canLoad() ? theme.text : theme.textMuted));
    g.drawText (sound.name, area.removeFromLeft (nameWidth), juce::Justification::centredLeft, true);

    g.setFont (lum::ui::sansFont (14.0f, false));
    g.setColour (theme.textDim);
    g.drawText (sound.category, area.removeFromLeft (categoryWidth), juce::Justification::centredLeft, true);
    g.drawText (sound.author, area.removeFromLeft (authorWidth), juce::Justification::centredLeft, true);

    g.setColour (sound.canLoad() ? theme.textMuted : theme.danger);
    g.drawText (sound.canLoad() ? (sound.isFactory() ? "factory" : "user") : "cannot load: " + sound.problem, area,
                juce::Justification::centredLeft, true);
}

void SoundBrowser::paint (juce::Graphics& g)
{
    const auto& theme = lum::ui::currentTheme();
    g.setColour (theme.panel);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (theme.accent);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 6.0f, 1.0f);

    auto footer = getLocalBounds().reduced (padding).removeFromBottom (barHeight);
    g.setFont (lum::ui::sansFont (14.0f, false));
    g.setColour (theme.textDim);
    g.drawText (juce::String ((int) shown.size()) + " of " + juce::String ((int) sounds.size()) + " sounds", footer,
                juce::Justification::centredLeft);
    g.setColour (theme.danger);
    g.drawText (message, footer, juce::Justification::centredRight, true);
}

void SoundBrowser::resized()
{
    auto area = getLocalBounds().reduced (padding);
    auto bar = area.removeFromTop (barHeight);
    closeButton.setBounds (bar.removeFromRight (70));
    bar.removeFromRight (8);
    favouritesFirst.setBounds (bar.removeFromRight (140));
    bar.removeFromRight (8);
    category.setBounds (bar.removeFromRight (150));
    bar.removeFromRight (8);
    if (auto* box = search.box())
        box->setBounds (bar);

    area.removeFromTop (8);
    area.removeFromBottom (barHeight);
    list.setBounds (area);
}
