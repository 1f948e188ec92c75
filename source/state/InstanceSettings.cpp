#include "InstanceSettings.h"

namespace
{
const juce::Identifier qualityProperty { "quality" };
const juce::String highQuality { "high" };
const juce::Identifier userPresetProperty { "userPreset" };
const juce::Identifier tuningScaleProperty { "tuningScale" };
const juce::Identifier tuningMappingProperty { "tuningMapping" };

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
    setOrRemove (state, tuningScaleProperty, tuningScale.isEmpty(), tuningScale);
    setOrRemove (state, tuningMappingProperty, tuningMapping.isEmpty(), tuningMapping);
}

InstanceSettings InstanceSettings::readFrom (const juce::ValueTree& state)
{
    InstanceSettings settings;
    if (state[qualityProperty].toString() == highQuality)
        settings.quality = Quality::high;
    settings.userPreset = state[userPresetProperty].toString();
    settings.tuningScale = state[tuningScaleProperty].toString();
    settings.tuningMapping = state[tuningMappingProperty].toString();
    return settings;
}
