#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the bundle this build produced through the framework's VST3 hosting, as a DAW does.
namespace PluginHost
{
juce::File bundle();
std::unique_ptr<juce::PluginDescription> describe();
std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512);
} // namespace PluginHost
