#pragma once

#include "compare/SoundSlots.h"
#include "learn/MidiLearn.h"
#include "params/ParamValues.h"
#include "params/ParameterSetter.h"
#include "playing/NimboSynthesiser.h"
#include "presets/FactorySounds.h"
#include "presets/LoadedPreset.h"
#include "processor/BypassFade.h"
#include "processor/ChangeSignal.h"
#include "processor/EditorWake.h"
#include "processor/MeterLevels.h"
#include "processor/ScopeFeed.h"
#include "syn/arp/Arpeggiator.h"
#include "syn/effects/EffectChain.h"
#include "syn/effects/OutputStage.h"
#include "tuning/InstanceTuning.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The object a host talks to: identity, buses, parameters, programs, state and the audio path.
class NimboProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numVoices = NimboSynthesiser::numVoices;

    NimboProcessor();
    ~NimboProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    // Silent, but the instrument still follows every event, so no note is left hanging for when the
    // bypass ends: keys released meanwhile have ended, keys still held sound on.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    // Made in NimboEditor.cpp: the processor's own code never sees the window.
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

    // Voices still sounding or releasing; 0 once every note has ended.
    int countActiveVoices() const;

    // Not a parameter: a choice of rendering, saved with the instance. Message thread or the host's
    // state thread; the audio thread takes it up at its next block, without a click.
    using Quality = lum::syn::OutputStage::Quality;
    void setQuality (Quality quality);
    Quality getQuality() const;
    // Told on the message thread whenever the quality changes, by the editor or a restored state.
    ChangeSignal qualityChanges;

    // Not parameters either: the scale and keyboard mapping the keys play, saved with the instance and
    // never in presets.
    InstanceTuning tuning;

    // MPE: off or a zone, and the member channels' bend range; saved with the instance, never in
    // presets. Any thread; the player's configuration messages change it too.
    void setMpeLayout (MpeLayout layout) { synth.zone.set (layout); }
    MpeLayout getMpeLayout() const noexcept { return synth.zone.get(); }
    // For the editor's MPE menu and sign.
    MpeZone& mpeZone() noexcept { return synth.zone; }

    // The musician's own sounds, message thread only. A load sets every parameter the preset holds,
    // each inside a gesture so hosts record it; the others keep their values.
    void loadUserPreset (const juce::String& name, const Presets::Preset& preset);
    // Every parameter by ID as a plain value, under the given name.
    Presets::Preset currentSound (const juce::String& name) const;

    // Shared with the editor: its controls, its on-screen keyboard, its meter and its scope.
    juce::AudioProcessorValueTreeState apvts;
    // How programs, presets, learned controllers and A/B set the parameters; after them.
    ParameterSetter parameterSetter { getParameters() };
    juce::MidiKeyboardState keyboardState;
    MeterLevels meterLevels;
    ScopeFeed scopeFeed;
    // After the keyboard's state, which it listens to.
    EditorWake editorWake { *this, keyboardState };
    LoadedPreset loadedPreset { parameterSetter };
    // Controllers learned for the parameters, and the A and B versions of the sound; both kept with
    // the instance, never in presets.
    MidiLearn midiLearn { parameterSetter };
    SoundSlots slots { parameterSetter };

private:
    struct Transport
    {
        double bpm = 120.0;
        double ppqPosition = 0.0;
        bool playing = false;
    };

    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed);
    void runEffects (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, double bpm);
    Transport readTransport();
    void configureArpeggiator();

    ParamValues values;
    NimboSynthesiser synth;
    lum::syn::Arpeggiator arp;
    lum::syn::OutputStage outputStage;
    lum::syn::EffectChain effects;
    juce::AudioBuffer<float> monoRight; // the chain's right channel when the host asks for one output
    BypassFade bypassFade;
    // Hosts change programs from their own threads (a VST3 host even from the audio thread) while the
    // editor reads it on the message thread.
    std::atomic<int> currentProgram { 0 };
    std::atomic<Quality> quality { Quality::standard };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimboProcessor)
};
