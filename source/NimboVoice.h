#pragma once

#include "playing/ChannelControllers.h"
#include "syn/tuning/TuningTable.h"
#include "syn/voice/VoiceEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's voice around one lum::syn::VoiceEngine: it forwards the note events and renders with
// the patch its synthesiser took for the block. A stolen note fades out as the engine's tail. A note
// starts with its channel's mod wheel and pressure as they stand, at its key's pitch in the tuning the
// synthesiser holds for the block. Under MPE a note on a member channel also starts with its own bend,
// pressure and timbre, and the synthesiser hands it the ones meant for it alone.
class NimboVoice : public juce::SynthesiserVoice
{
public:
    NimboVoice (const lum::syn::VoiceParams& blockPatch, const ChannelControllers& channelControllers,
                const lum::syn::TuningTable* const& blockTuning);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newValue) override;
    void controllerMoved (int controller, int value) override;
    void aftertouchChanged (int newValue) override;
    void channelPressureChanged (int newValue) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    void prepare (double sampleRate, int maxBlock);

    // -1..1 of the member bend range; 0..1.
    void noteBendMoved (float position) noexcept { engine.noteBendMoved (position); }
    void timbreChanged (float position) noexcept { engine.timbreChanged (position); }

    // The next start moves the sounding note to the new key instead of striking it again: a legato step.
    void slideOnNextStart (bool slide) noexcept { slideNext = slide; }

private:
    const lum::syn::VoiceParams& patch;
    const ChannelControllers& controllers;
    const lum::syn::TuningTable* const& tuning;
    lum::syn::VoiceEngine engine;
    int channel = 1;
    bool slideNext = false;
};
