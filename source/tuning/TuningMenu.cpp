#include "TuningMenu.h"

TuningMenu::TuningMenu (InstanceTuning& t, lum::ui::SettingsMenu& menu, lum::ui::InlineDialog& d, lum::ui::FilePanel& f)
    : tuning (t), settings (menu), dialog (d), files (f), lastFolder (TuningLibrary::userFolder())
{
    settings.sections.push_back ([this] (juce::PopupMenu& m) { addTo (m); });
    tuning.changes.addListener (this);
    changeListenerCallback (nullptr);
}

TuningMenu::~TuningMenu() { tuning.changes.removeListener (this); }

void TuningMenu::addTo (juce::PopupMenu& menu)
{
    menu.addSectionHeader ("Tuning");
    menu.addItem ("Standard Tuning", true, tuning.isStandard(), [this] { tuning.reset(); });

    const auto entries = library.entries();
    juce::PopupMenu scales, mappings;
    for (const auto& entry : entries)
    {
        auto& list = entry.isScale ? scales : mappings;
        list.addItem (entry.title, [this, entry]
        {
            if (entry.isScale)
                loadScaleFile (entry.file);
            else
                loadMappingFile (entry.file);
        });
    }
    menu.addSubMenu ("Scales", scales, scales.getNumItems() > 0);
    menu.addSubMenu ("Mappings", mappings, mappings.getNumItems() > 0);

    // The panel starts where the last file came from, else in the tuning folder once there is one.
    const auto folder = lastFolder.isDirectory() ? lastFolder
                                                 : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    menu.addItem ("Load Scale File...", [this, folder]
    { files.open ("Load a Scala scale (.scl)", "*.scl", folder, [this] (const juce::File& f) { loadScaleFile (f); }); });
    menu.addItem ("Load Mapping File...", [this, folder]
    { files.open ("Load a Scala keyboard mapping (.kbm)", "*.kbm", folder, [this] (const juce::File& f) { loadMappingFile (f); }); });
}

void TuningMenu::loadScaleFile (const juce::File& file)
{
    load (file, TuningFile::readScale (file), [this] (const juce::String& t) { return tuning.loadScale (t); });
}

void TuningMenu::loadMappingFile (const juce::File& file)
{
    load (file, TuningFile::readMapping (file), [this] (const juce::String& t) { return tuning.loadMapping (t); });
}

void TuningMenu::load (const juce::File& file, const TuningFile::Read& read,
                       const std::function<juce::String (const juce::String&)>& apply)
{
    lastFolder = file.getParentDirectory();
    const auto error = read.error.isNotEmpty() ? read.error : apply (read.text);
    if (error.isNotEmpty())
        dialog.tell ("\"" + file.getFileName() + "\" was not loaded: " + error);
}

void TuningMenu::changeListenerCallback (juce::ChangeBroadcaster*)
{
    settings.setStatus (tuning.name());
}
