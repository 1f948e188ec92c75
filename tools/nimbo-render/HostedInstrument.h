#pragma once

#include "params/ParamTable.h"
#include "presets/FactorySounds.h"
#include "state/InstanceSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The instrument loaded from its VST3 bundle through the framework's hosting, as a DAW loads it,
// with its programs and parameters addressed the way a user names them.
class HostedInstrument
{
public:
    // Throws RenderError (badPlugin) when the bundle does not load or is not this instrument.
    HostedInstrument (const juce::File& bundle, double sampleRate, int blockSize, bool mono);

    juce::StringArray presetNames();

    // A preset by its exact name (case ignored) or its index; throws RenderError (badArguments).
    int findPreset (const juce::String& nameOrIndex);
    void selectPreset (int index);

    // A parameter by ID to a plain value in its own range; throws RenderError (badArguments).
    void setParameter (const juce::String& id, double plainValue);

    // A user preset as the editor loads it: each value it holds, limited to its parameter's range.
    void applyPreset (const Presets::Preset& preset);

    // Not parameters: they travel in the instrument's saved block, so they are set by a restore.
    void setQuality (InstanceSettings::Quality quality);
    // A scale's and a keyboard mapping's whole text, either may be empty.
    void setTuning (const juce::String& scaleText, const juce::String& mappingText);

    juce::AudioPluginInstance& plugin() { return *instance; }
    int numChannels() const { return channels; }

private:
    void changeSettings (const std::function<void (InstanceSettings&)>& change);
    // The hosted instance knows its parameters only by number; the table they come from gives each its
    // ID and range. Parameter i of the hosted instance is entry i of the table; nullptr for an unknown ID.
    static const Params::Spec* specOf (const juce::String& id);
    void setPlain (const Params::Spec& spec, float value);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    int channels = 2;
};
