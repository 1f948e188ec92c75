#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One learned controller: a MIDI CC on one channel (or any) moving one parameter, named by its ID.
struct CcMapping
{
    static constexpr int anyChannel = 0;

    int controller = 0; // 0..127
    int channel = anyChannel; // 1..16, or any
    juce::String parameterId;

    bool operator== (const CcMapping& other) const
    {
        return controller == other.controller && channel == other.channel && parameterId == other.parameterId;
    }

    // "CC 74, channel any"
    juce::String describe() const;

    // Bank select and the data entry and parameter-number controllers that RPN/NRPN (MPE's
    // configuration among them) are built from keep their meaning; channel-mode messages (120-127)
    // are not controllers at all.
    static bool isLearnable (int controller) noexcept;

    // The list as one line of "controller:channel:id" entries, and back. Reading keeps only what could
    // have been learned, for IDs in knownIds; of two entries for one controller or one parameter the
    // later one wins, as a relearn would.
    static juce::String toText (const std::vector<CcMapping>& mappings);
    static std::vector<CcMapping> fromText (const juce::String& text, const juce::StringArray& knownIds);

    // Adds the mapping, dropping any that used its controller and channel or its parameter.
    static void bindInto (std::vector<CcMapping>& mappings, const CcMapping& mapping);
};
