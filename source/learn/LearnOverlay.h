#pragma once

#include "MidiLearn.h"
#include "ui/InlineDialog.h"
#include "ui/SettingsMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

// MIDI learn in the editor: each control's context menu (right-click, or Shift+F10 on the control with
// the keyboard focus) to learn, forget or see its controller, an outline around the control waiting
// for one, and the settings menu's section for the instance's mappings (a default that cannot be
// saved says why in the window's dialog). Lies over the controls without taking their clicks; a click
// on any control or Escape stops waiting.
class LearnOverlay : public juce::Component,
                     public juce::KeyListener,
                     private juce::ChangeListener
{
public:
    // Each control with the ID of the parameter it sets.
    using Controls = std::vector<std::pair<juce::Component*, juce::String>>;

    LearnOverlay (MidiLearn& learn, lum::ui::SettingsMenu& menu, lum::ui::InlineDialog& dialog, Controls controls);
    ~LearnOverlay() override;

    // The menu a right-click on the control opens.
    juce::PopupMenu menuFor (const juce::String& parameterId);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    void addTo (juce::PopupMenu& menu);
    void saveAsDefault();
    const std::pair<juce::Component*, juce::String>* controlAt (juce::Component* clicked) const;

    MidiLearn& learn;
    lum::ui::InlineDialog& dialog;
    Controls controls;
};
