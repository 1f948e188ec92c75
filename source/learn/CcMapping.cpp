/*
 * Formats, validates and serialises learned controller mappings, and keeps a list of them free of
 * clashes. fromText sends each parsed entry through isLearnable and then bindInto. A list read
 * back from text therefore keeps the same rules as one built by learning: at most one mapping per
 * controller and channel, and at most one per parameter.
 */
#include "CcMapping.h"

#include <algorithm>

juce::String CcMapping::describe() const
{
    return "CC " + juce::String (controller) + ", channel " + (channel == anyChannel ? juce::String ("any") : juce::String (channel));
}

bool CcMapping::isLearnable (int controller) noexcept
{
    switch (controller)
    {
        case 0: case 32:            // bank select
        case 6: case 38:            // data entry
        case 96: case 97:           // data increment and decrement
        case 98: case 99: case 100: case 101: // parameter numbers
            return false;
        default:
            // Controllers 120 to 127, and any value outside 0 to 127, end up here and are refused;
            // 0 is already caught by the bank-select case.
            return controller >= 1 && controller < 120;
    }
}

juce::String CcMapping::toText (const std::vector<CcMapping>& mappings)
{
    juce::StringArray entries;
    for (const auto& m : mappings)
        entries.add (juce::String (m.controller) + ":" + juce::String (m.channel) + ":" + m.parameterId);
    return entries.joinIntoString (" ");
}

std::vector<CcMapping> CcMapping::fromText (const juce::String& text, const juce::StringArray& knownIds)
{
    std::vector<CcMapping> mappings;
    for (const auto& entry : juce::StringArray::fromTokens (text, " ", {}))
    {
        const auto fields = juce::StringArray::fromTokens (entry, ":", {});
        // The length caps keep getIntValue away from long digit strings; a three-digit controller
        // such as 200 gets past here but is refused by isLearnable below.
        if (fields.size() != 3 || ! fields[0].containsOnly ("0123456789") || ! fields[1].containsOnly ("0123456789")
            || fields[0].length() > 3 || fields[1].length() > 2 || ! knownIds.contains (fields[2]))
            continue;
        const CcMapping mapping { fields[0].getIntValue(), fields[1].getIntValue(), fields[2] };
        // Channel 0 means any channel: "74:0:cutoff" maps CC 74 on every channel. Going through
        // bindInto lets a later entry replace an earlier one.
        if (isLearnable (mapping.controller) && mapping.channel >= anyChannel && mapping.channel <= 16)
            bindInto (mappings, mapping);
    }
    return mappings;
}

void CcMapping::bindInto (std::vector<CcMapping>& mappings, const CcMapping& mapping)
{
    // Binding CC 74 on channel 1 to "b", when the list holds CC 74 channel 1 → "a" and CC 20 any →
    // "b", removes both old entries. CC 74 on channel any is a separate key and would stay.
    mappings.erase (std::remove_if (mappings.begin(), mappings.end(), [&mapping] (const CcMapping& m)
                                    {
                                        return (m.controller == mapping.controller && m.channel == mapping.channel)
                                               || m.parameterId == mapping.parameterId;
                                    }),
                    mappings.end());
    mappings.push_back (mapping);
}
