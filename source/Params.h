#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Live plain values of the parameters, fetched once at construction so the audio thread never looks
// a parameter up by its ID. The pointers belong to the processor's parameter state.
struct ParamPointers
{
    std::atomic<float>* morph1 = nullptr;
    std::atomic<float>* morph2 = nullptr;
    std::atomic<float>* o2coarse = nullptr;
    std::atomic<float>* o2level = nullptr;
    std::atomic<float>* fm = nullptr;
    std::atomic<float>* unison = nullptr;
    std::atomic<float>* detune = nullptr;
    std::atomic<float>* spread = nullptr;
    std::atomic<float>* cutoff = nullptr;
    std::atomic<float>* reso = nullptr;
    std::atomic<float>* fmode = nullptr;
    std::atomic<float>* envamt = nullptr;
    std::atomic<float>* fatk = nullptr;
    std::atomic<float>* fdec = nullptr;
    std::atomic<float>* fsus = nullptr;
    std::atomic<float>* frel = nullptr;
    std::atomic<float>* aatk = nullptr;
    std::atomic<float>* adec = nullptr;
    std::atomic<float>* asus = nullptr;
    std::atomic<float>* arel = nullptr;
    std::atomic<float>* lforate = nullptr;
    std::atomic<float>* lfo2cut = nullptr;
    std::atomic<float>* lfo2morph = nullptr;
    std::atomic<float>* glide = nullptr;
};

struct ArpParamPointers
{
    std::atomic<float>* arpon = nullptr;
    std::atomic<float>* arpmode = nullptr;
    std::atomic<float>* arprate = nullptr;
    std::atomic<float>* arpoct = nullptr;
    std::atomic<float>* arpgate = nullptr;
};

namespace Params
{
// The 31 parameters in the order the host sees them. IDs and ranges are part of every saved
// project: never rename, reorder or re-range them.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

// Value-to-text rules; the int argument is the host's maximum length, which they ignore.
juce::String percentText (float value, int maximumLength);
juce::String timeText (float value, int maximumLength);
juce::String cutoffText (float value, int maximumLength);
juce::String lfoRateText (float value, int maximumLength);
juce::String decibelText (float value, int maximumLength);

ParamPointers fetchParamPointers (juce::AudioProcessorValueTreeState& state);
ArpParamPointers fetchArpParamPointers (juce::AudioProcessorValueTreeState& state);
} // namespace Params
