#include "PresetBox.h"

#include "MenuChoice.h"
#include "presets/FactorySounds.h"

namespace
{
constexpr int firstActionId = 1000001;
const juce::String untitled { "Untitled" };
} // namespace

PresetBox::PresetBox (LoadedPreset& l, Sounds s, EditHistory& h, lum::ui::InlineDialog& d, BrowserMemory& m,
                      PresetLibrary presets)
    : juce::ComboBox (juce::String()),
      loaded (l),
      sounds (std::move (s)),
      history (h),
      dialog (d),
      memory (m),
      library (std::move (presets))
{
    rebuild();
    refresh();
    // A chosen item shows its own text; a load that was refused puts the loaded sound's name back.
    onChange = [this] { refresh(); };
    loaded.changes.addListener (this);
}

PresetBox::~PresetBox() { loaded.changes.removeListener (this); }

void PresetBox::showPopup()
{
    rebuild();
    refresh();
    juce::ComboBox::showPopup();
}

void PresetBox::rebuild()
{
    clear (juce::dontSendNotification);
    auto& menu = *getRootMenu();

    // Every item loads when chosen, the shown one too: one click undoes the tweaks made since.
    const auto add = [&menu] (const juce::String& text, int id, std::function<void()> chosen, bool selects)
    {
        juce::PopupMenu::Item item (text);
        item.setID (id);
        item.customCallback = new MenuChoice (std::move (chosen), selects);
        menu.addItem (std::move (item));
    };

    const auto& factory = Presets::getFactoryPresets();
    for (int i = 0; i < (int) factory.size(); ++i)
        add (factory[(size_t) i].name, i + 1, [this, i] { loadFactory (i); }, true);

    const auto names = library.names();
    if (! names.isEmpty())
        menu.addSeparator();
    for (int i = 0; i < names.size(); ++i)
        add (names[i], firstUserId + i, [this, name = names[i]] { loadUser (name); }, true);

    menu.addSeparator();
    auto id = firstActionId;
    add ("Browse...", id++, [this] { if (onBrowse) onBrowse(); }, false);
    add ("Save As...", id++, [this] { saveAs(); }, false);
    if (loaded.isUser())
    {
        add ("Rename...", id++, [this] { renameLoaded(); }, false);
        add ("Delete", id++, [this] { deleteLoaded(); }, false);
    }
    add ("Open Presets Folder", id, [this] { library.reveal(); }, false);
}

void PresetBox::refresh()
{
    juce::String name;
    switch (loaded.source())
    {
        case LoadedPreset::Source::factory: name = Presets::getFactoryPresets()[(size_t) loaded.factoryProgram()].name; break;
        case LoadedPreset::Source::user:    name = loaded.userName(); break;
        case LoadedPreset::Source::none:    name = untitled; break;
    }
    if (loaded.source() != LoadedPreset::Source::none && loaded.isModified())
        name << " *";

    if (getText() != name)
        setText (name, juce::dontSendNotification);
}

void PresetBox::recordLoad (const std::function<void()>& load)
{
    const auto before = loaded.remembered();
    if (history.recordAsOneStep (load))
        history.alsoOnLastStep ([this, before] { loaded.recall (before); },
                                [this, after = loaded.remembered()] { loaded.recall (after); });
    refresh();
}

void PresetBox::loadFactory (int index)
{
    recordLoad ([this, index] { sounds.loadProgram (index); });
}

void PresetBox::loadUser (const juce::String& name)
{
    const auto read = library.load (name);
    if (! read.preset.has_value())
    {
        // Nothing changes; the box's change puts the loaded sound's name back.
        dialog.tell ("\"" + name + "\" was not loaded: " + read.error);
        return;
    }
    recordLoad ([&] { sounds.loadPreset (name, *read.preset); });
}

void PresetBox::saveAs()
{
    const auto name = loaded.isUser() ? loaded.userName() : juce::String();
    // The category and author last saved with: a musician saving a series rarely changes them.
    const auto author = memory.lastAuthor().isNotEmpty() ? memory.lastAuthor() : juce::SystemStats::getFullUserName();
    dialog.askForSound ("Save the sound as:", { name, memory.lastCategory(), author }, Presets::categories(),
                        [this] (lum::ui::InlineDialog::SoundDetails typed)
    {
        typed.name = PresetFile::safeName (typed.name);
        if (typed.name.isEmpty())
            dialog.tell ("A preset needs a name.");
        else if (library.contains (typed.name))
            dialog.confirm ("Replace the preset \"" + typed.name + "\"?", [this, typed] { save (typed); });
        else
            save (typed);
    });
}

void PresetBox::save (const lum::ui::InlineDialog::SoundDetails& details)
{
    auto sound = sounds.current (details.name);
    sound.category = details.category;
    sound.author = details.author.substring (0, PresetFile::maxNameLength);
    if (const auto error = library.save (details.name, sound); error.isNotEmpty())
    {
        dialog.tell ("Not saved: " + error);
        return;
    }
    // Not being able to remember the defaults is no reason to bother the musician.
    memory.rememberSaved (sound.category, sound.author);
    loaded.rememberUser (details.name);
    refresh();
}

void PresetBox::renameLoaded()
{
    const auto from = loaded.userName();
    dialog.askForName ("Rename \"" + from + "\" to:", from, [this, from] (const juce::String& typed)
    {
        const auto to = PresetFile::safeName (typed);
        const auto rename = [this, from, to]
        {
            if (const auto error = library.rename (from, to); error.isNotEmpty())
                return dialog.tell ("Not renamed: " + error);
            // Renaming changes no value: a changed sound stays marked.
            loaded.renameUser (to);
            refresh();
        };

        if (to.isEmpty())
            dialog.tell ("A preset needs a name.");
        else if (to != from && library.contains (to))
            dialog.confirm ("Replace the preset \"" + to + "\"?", rename);
        else if (to != from)
            rename();
    });
}

void PresetBox::deleteLoaded()
{
    const auto name = loaded.userName();
    dialog.confirm ("Delete the preset \"" + name + "\"?", [this, name]
    {
        if (const auto error = library.remove (name); error.isNotEmpty())
            return dialog.tell ("Not deleted: " + error);
        loaded.forget();
        refresh();
    });
}
