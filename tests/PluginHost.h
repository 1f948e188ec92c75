#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the bundle this build produced through the framework's VST3 hosting, as a DAW does.
namespace PluginHost
{
juce::File bundle();
std::unique_ptr<juce::PluginDescription> describe();
std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512);

// Sets one of the instrument's parameters, given by ID, to a plain value, as host automation does.
void setParameter (juce::AudioProcessor& plugin, const juce::String& id, float plainValue);

// Renders numSamples in blocks of blockSize; events are placed at absolute sample positions.
juce::AudioBuffer<float> render (juce::AudioProcessor& plugin, int numSamples, int blockSize,
                                 const juce::MidiBuffer& events = {});
} // namespace PluginHost
