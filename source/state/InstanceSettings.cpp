#include "InstanceSettings.h"

#include <cstring>
#include <limits>

namespace
{
const juce::Identifier qualityProperty { "quality" };
const juce::String highQuality { "high" };
const juce::Identifier userPresetProperty { "userPreset" };
const juce::Identifier programProperty { "program" };
const juce::Identifier tuningScaleProperty { "tuningScale" };
const juce::Identifier tuningMappingProperty { "tuningMapping" };
const juce::Identifier mpeZoneProperty { "mpeZone" };
const juce::Identifier mpeMembersProperty { "mpeMembers" };
const juce::Identifier mpeBendRangeProperty { "mpeBendRange" };
const juce::Identifier midiMappingsProperty { "midiMappings" };
const juce::Identifier compareShownProperty { "compareShown" };
const juce::Identifier compareOtherProperty { "compareOther" };
const juce::String slotB { "B" };
const juce::String lowerZone { "lower" }, upperZone { "upper" };

void setOrRemove (juce::ValueTree& state, const juce::Identifier& property, bool isDefault, const juce::var& value)
{
    if (isDefault)
        state.removeProperty (property, nullptr);
    else
        state.setProperty (property, value, nullptr);
}
} // namespace

void InstanceSettings::writeTo (juce::ValueTree& state) const
{
    setOrRemove (state, qualityProperty, quality == Quality::standard, highQuality);
    setOrRemove (state, userPresetProperty, userPreset.isEmpty(), userPreset);
    setOrRemove (state, programProperty, program.value_or (0) == 0, program.value_or (0));
    setOrRemove (state, tuningScaleProperty, tuningScale.isEmpty(), tuningScale);
    setOrRemove (state, tuningMappingProperty, tuningMapping.isEmpty(), tuningMapping);
    const MpeLayout plain;
    setOrRemove (state, mpeZoneProperty, ! mpe.isOn(), mpe.mode == MpeLayout::Mode::upper ? upperZone : lowerZone);
    setOrRemove (state, mpeMembersProperty, mpe.members == plain.members, mpe.members);
    setOrRemove (state, mpeBendRangeProperty, mpe.memberRange == plain.memberRange, mpe.memberRange);
    setOrRemove (state, midiMappingsProperty, midiMappings.isEmpty(), midiMappings);
    setOrRemove (state, compareShownProperty, ! showingB, slotB);
    setOrRemove (state, compareOtherProperty, otherSlot.isEmpty(), otherSlot);
}

InstanceSettings InstanceSettings::readFrom (const juce::ValueTree& state)
{
    // Our builds write every text as UTF-8: a damaged one is no setting, never text for the parsers,
    // whose tokenisers walk past the end of a broken sequence.
    const auto text = [&state] (const juce::Identifier& property)
    {
        const auto value = state[property].toString();
        const auto* bytes = value.toRawUTF8();
        return juce::CharPointer_UTF8::isValidString (bytes, (int) std::strlen (bytes)) ? value : juce::String();
    };

    InstanceSettings settings;
    if (text (qualityProperty) == highQuality)
        settings.quality = Quality::high;
    settings.userPreset = text (userPresetProperty);
    settings.tuningScale = text (tuningScaleProperty);
    settings.tuningMapping = text (tuningMappingProperty);
    settings.midiMappings = text (midiMappingsProperty);
    settings.showingB = text (compareShownProperty) == slotB;
    settings.otherSlot = text (compareOtherProperty);

    const auto zone = text (mpeZoneProperty);
    settings.mpe.mode = zone == lowerZone ? MpeLayout::Mode::lower : zone == upperZone ? MpeLayout::Mode::upper : MpeLayout::Mode::off;
    // A damaged block may hold anything: only a number in range counts.
    const auto number = [&state] (const juce::Identifier& property, double lowest, double highest, double fallback)
    {
        const auto& value = state[property];
        const auto read = value.isInt() || value.isInt64() || value.isDouble() ? (double) value : fallback;
        return read >= lowest && read <= highest ? read : fallback;
    };
    // Which programs exist is the processor's to say.
    if (const auto program = number (programProperty, 0.0, std::numeric_limits<int>::max(), -1.0); program >= 0.0)
        settings.program = (int) program;
    settings.mpe.members = (int) number (mpeMembersProperty, 1.0, MpeLayout::maxMembers, settings.mpe.members);
    settings.mpe.memberRange = (float) number (mpeBendRangeProperty, 0.0, MpeLayout::maxMemberRange, settings.mpe.memberRange);
    return settings;
}
