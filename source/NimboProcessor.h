#pragma once

#include "MeterLevels.h"
#include "Params.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The object a host talks to: identity, buses, parameters, programs, state and the audio path.
class NimboProcessor : public juce::AudioProcessor
{
public:
    NimboProcessor();
    ~NimboProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Members in construction order. The editor uses apvts, keyboardState and meterLevels directly.
    juce::AudioProcessorValueTreeState apvts;

private:
    ParamPointers paramPointers;
    juce::Synthesiser synth;

public:
    juce::MidiKeyboardState keyboardState;

private:
    ArpParamPointers arpParams;
    std::atomic<float>* driveValue = nullptr;
    std::atomic<float>* volumeValue = nullptr;

public:
    MeterLevels meterLevels;

private:
    int currentProgram = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimboProcessor)
};
