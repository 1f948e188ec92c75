/*
 * Adds a builder to the settings menu that reads the zone each time the menu opens. It lists the
 * three modes and a bend-range submenu, with the current ones ticked, and a choice writes a new
 * layout back through the zone. The label shows only while MPE is on, kept current by the zone's
 * change signal and by a direct call after a mode is chosen.
 */
#include "MpeMenu.h"

#include "ui/Theme.h"

MpeMenu::MpeMenu (MpeZone& z, lum::ui::SettingsMenu& menu) : zone (z)
{
    menu.sections.push_back ([this] (juce::PopupMenu& m) { addTo (m); });
    sign.setFont (lum::ui::monoFont (lum::ui::currentTheme().smallSize + 1.0f));
    sign.setColour (juce::Label::textColourId, lum::ui::currentTheme().accent);
    sign.setJustificationType (juce::Justification::centred);
    sign.setTooltip ("MPE is on: each note bends, presses and slides on its own");
    addChildComponent (sign);
    zone.changes.addListener (this);
    showSign();
}

MpeMenu::~MpeMenu() { zone.changes.removeListener (this); }

void MpeMenu::resized() { sign.setBounds (getLocalBounds()); }

void MpeMenu::addTo (juce::PopupMenu& menu)
{
    using Mode = MpeLayout::Mode;
    const auto layout = zone.get();
    menu.addSectionHeader ("MPE");
    const auto choose = [this] (Mode mode)
    {
        auto chosen = zone.get();
        chosen.mode = mode;
        // Any mode choice resets the member count to 15, whatever a player's configuration message
        // had set.
        chosen.members = MpeLayout::maxMembers;
        zone.set (chosen);
        showSign();
    };
    menu.addItem ("MPE Off", true, layout.mode == Mode::off, [choose] { choose (Mode::off); });
    menu.addItem ("MPE Lower Zone", true, layout.mode == Mode::lower, [choose] { choose (Mode::lower); });
    menu.addItem ("MPE Upper Zone", true, layout.mode == Mode::upper, [choose] { choose (Mode::upper); });

    juce::PopupMenu ranges;
    for (const auto semitones : bendRanges)
    {
        // Only an exact match is ticked, so a range such as 48.5 from a player's message ticks
        // none.
        ranges.addItem (juce::String (semitones) + " semitones", true, layout.memberRange == (float) semitones, [this, semitones]
        {
            auto chosen = zone.get();
            chosen.memberRange = (float) semitones;
            zone.set (chosen);
        });
    }
    menu.addSubMenu ("MPE Bend Range", ranges);
}

void MpeMenu::showSign()
{
    const auto on = zone.get().isOn();
    // Visibility is set only when it differs.
    if (sign.isVisible() != on)
        sign.setVisible (on);
}
