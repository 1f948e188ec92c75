#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads the bundles this build produced through the framework's VST3 and LV2 hosting, as a DAW does.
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

// Saved LV2 sessions name the plug-in by this URI, so it must never change.
inline constexpr const char* lv2Uri = "urn:lum-audio:nimbo";

juce::File lv2Bundle();

// The framework's LV2 hosting reads only the standard folders, so the build's bundle is copied into
// ~/.lv2 first (the build does the same; this keeps a stale or foreign copy out of the test).
juce::File installLv2();

std::unique_ptr<juce::PluginDescription> describeLv2();
std::unique_ptr<juce::AudioPluginInstance> loadLv2 (double sampleRate = 48000.0, int blockSize = 512);
} // namespace PluginHost
