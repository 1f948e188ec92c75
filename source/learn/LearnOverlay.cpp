/*
 * Lays a component over the editor that watches clicks on the registered controls, offers each
 * control's MIDI-learn menu and highlights the control waiting for a controller. It also adds a
 * MIDI Learn section to the settings menu. It acts only through the shared MidiLearn object:
 * starting, cancelling, forgetting and clearing all go through it, and the overlay listens to its
 * changes. The constructor attaches the mouse and change listeners; the destructor cancels any
 * pending learn and detaches them.
 */
#include "LearnOverlay.h"

#include "DefaultMappings.h"
#include "ui/Theme.h"

LearnOverlay::LearnOverlay (MidiLearn& l, lum::ui::SettingsMenu& menu, lum::ui::InlineDialog& d, Controls c)
    : learn (l), dialog (d), controls (std::move (c))
{
    // Clicks pass straight through to the controls beneath; the overlay hears them as a mouse
    // listener on each control and, through the true argument, on its children.
    setInterceptsMouseClicks (false, false);
    for (auto& [control, id] : controls)
        control->addMouseListener (this, true);
    learn.changes.addListener (this);
    menu.sections.push_back ([this] (juce::PopupMenu& m) { addTo (m); });
}

LearnOverlay::~LearnOverlay()
{
    // With the window closed nothing shows which control would take the next controller.
    learn.cancelLearning();
    learn.changes.removeListener (this);
    for (auto& [control, id] : controls)
        control->removeMouseListener (this);
}

juce::PopupMenu LearnOverlay::menuFor (const juce::String& parameterId)
{
    juce::PopupMenu menu;
    const auto mapping = learn.mappingOf (parameterId);
    // The current mapping, if any, heads the menu as a disabled line such as "CC 74, channel any".
    if (mapping.has_value())
        menu.addItem (mapping->describe(), false, false, nullptr);
    // The item is ticked when this parameter is the one already waiting.
    menu.addItem ("Learn MIDI CC", true, learn.learning() == parameterId, [this, parameterId]
    {
        learn.startLearning (parameterId);
        // The closed menu leaves the keyboard with no window: Escape must reach this one.
        getTopLevelComponent()->grabKeyboardFocus();
    });
    menu.addItem ("Forget MIDI CC", mapping.has_value(), false, [this, parameterId] { learn.forget (parameterId); });
    return menu;
}

const std::pair<juce::Component*, juce::String>* LearnOverlay::controlAt (juce::Component* clicked) const
{
    // A click on a child of a registered control counts as a click on that control, and the first
    // registered entry that matches is returned.
    for (const auto& entry : controls)
        if (clicked != nullptr && (entry.first == clicked || entry.first->isParentOf (clicked)))
            return &entry;
    return nullptr;
}

void LearnOverlay::mouseDown (const juce::MouseEvent& event)
{
    const auto* control = controlAt (event.eventComponent);
    if (control == nullptr)
        return;
    // A second click, on this control or another, stops waiting.
    if (learn.learning().isNotEmpty())
    {
        learn.cancelLearning();
        return;
    }
    // Only a popup-menu click opens the menu; a plain click is left to the control itself.
    if (event.mods.isPopupMenu())
        menuFor (control->second).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (control->first));
}

bool LearnOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Shift+F10 is the context key for a control that has the keyboard focus.
    if (key == juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0))
    {
        const auto* control = controlAt (juce::Component::getCurrentlyFocusedComponent());
        if (control == nullptr)
            return false;
        menuFor (control->second).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (control->first));
        return true;
    }
    // Escape is claimed only while a parameter is waiting; otherwise false lets other key
    // listeners have it.
    if (key != juce::KeyPress::escapeKey || learn.learning().isEmpty())
        return false;
    learn.cancelLearning();
    return true;
}

void LearnOverlay::paint (juce::Graphics& g)
{
    const auto waiting = learn.learning();
    for (const auto& [control, id] : controls)
    {
        // learning() names a single parameter, so only its control is drawn; a control that is not
        // showing gets no highlight.
        if (id != waiting || ! control->isShowing())
            continue;
        // The control's bounds are in its parent's coordinates; getLocalArea converts them into
        // the overlay's, so the highlight lines up however deeply the control is nested.
        const auto area = getLocalArea (control->getParentComponent(), control->getBounds()).toFloat().reduced (2.0f);
        g.setColour (lum::ui::currentTheme().accentBright.withAlpha (0.25f));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (lum::ui::currentTheme().accentBright);
        g.drawRoundedRectangle (area, 6.0f, 2.0f);
    }
}

void LearnOverlay::addTo (juce::PopupMenu& menu)
{
    menu.addSectionHeader ("MIDI Learn");
    const auto any = ! learn.mappings().empty();
    menu.addItem ("Save Mappings as Default", true, false, [this] { saveAsDefault(); });
    // Clear is greyed out when there is nothing to clear, while Save stays enabled, so an empty
    // list can also be saved as the default.
    menu.addItem ("Clear All Mappings", any, false, [this] { learn.setMappings ({}); });
}

void LearnOverlay::saveAsDefault()
{
    // Only a failure is reported; a successful save shows nothing.
    if (const auto error = DefaultMappings::save (learn.mappings()); error.isNotEmpty())
        dialog.tell ("Default mappings not saved: " + error);
}
