#pragma once

#include "mpe/MpeLayout.h"
#include "syn/effects/OutputStage.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

// What an instance keeps besides its parameters: saved with the project, never in presets. Each
// setting is a property on the root of the saved tree, written only when it differs from its default,
// so an instance at its defaults saves exactly the parameters' bytes and earlier builds ignore the
// rest. A setting a block does not hold, or holds in a form this build cannot read, takes its default;
// properties of newer builds' settings are passed over.
struct InstanceSettings
{
    using Quality = lum::syn::OutputStage::Quality;

    Quality quality = Quality::standard;
    // The user preset the sound was loaded from, by name; empty when it came from a factory program.
    juce::String userPreset;
    // The factory program the sound came from, or the last one chosen while a user preset names it:
    // the program the host is told of. Program 0 is not written, so a block saved on it, like one from
    // before programs were kept, holds none, and the instance keeps the program it reports.
    std::optional<int> program;
    // The tuning's scale (.scl) and keyboard mapping (.kbm), each as its file's whole text; empty when
    // not loaded.
    juce::String tuningScale, tuningMapping;
    // Whether MPE is on, for which zone, and how far member channels bend.
    MpeLayout mpe;
    // The learned controllers, as CcMapping's line of entries; empty when none.
    juce::String midiMappings;
    // A and B: whether B is shown, and the other slot's sound as SoundSlots' line; empty until B is used.
    bool showingB = false;
    juce::String otherSlot;

    void writeTo (juce::ValueTree& state) const;
    static InstanceSettings readFrom (const juce::ValueTree& state);
};
