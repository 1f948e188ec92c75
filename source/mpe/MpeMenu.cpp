#include "MpeMenu.h"

#include "ui/Theme.h"

namespace
{
constexpr int pollMs = 250;
}

MpeMenu::MpeMenu (NimboProcessor& p, lum::ui::SettingsMenu& menu) : processor (p)
{
    menu.sections.push_back ([this] (juce::PopupMenu& m) { addTo (m); });
    sign.setFont (lum::ui::monoFont (lum::ui::currentTheme().smallSize + 1.0f));
    sign.setColour (juce::Label::textColourId, lum::ui::currentTheme().accent);
    sign.setJustificationType (juce::Justification::centred);
    sign.setTooltip ("MPE is on: each note bends, presses and slides on its own");
    addChildComponent (sign);
    timerCallback();
    startTimer (pollMs);
}

void MpeMenu::resized() { sign.setBounds (getLocalBounds()); }

void MpeMenu::addTo (juce::PopupMenu& menu)
{
    using Mode = MpeLayout::Mode;
    const auto layout = processor.getMpeLayout();
    menu.addSectionHeader ("MPE");
    const auto choose = [this] (Mode mode)
    {
        auto chosen = processor.getMpeLayout();
        chosen.mode = mode;
        chosen.members = MpeLayout::maxMembers;
        processor.setMpeLayout (chosen);
        timerCallback();
    };
    menu.addItem ("MPE Off", true, layout.mode == Mode::off, [choose] { choose (Mode::off); });
    menu.addItem ("MPE Lower Zone", true, layout.mode == Mode::lower, [choose] { choose (Mode::lower); });
    menu.addItem ("MPE Upper Zone", true, layout.mode == Mode::upper, [choose] { choose (Mode::upper); });

    juce::PopupMenu ranges;
    for (const auto semitones : bendRanges)
    {
        ranges.addItem (juce::String (semitones) + " semitones", true, layout.memberRange == (float) semitones, [this, semitones]
        {
            auto chosen = processor.getMpeLayout();
            chosen.memberRange = (float) semitones;
            processor.setMpeLayout (chosen);
        });
    }
    menu.addSubMenu ("MPE Bend Range", ranges);
}

void MpeMenu::timerCallback()
{
    const auto on = processor.getMpeLayout().isOn();
    if (sign.isVisible() != on)
        sign.setVisible (on);
}
