#pragma once

#include "syn/VoiceEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The framework's voice around one lum::syn::VoiceEngine: it forwards the note events and renders with
// the patch its synthesiser took for the block. A stolen note fades out as the engine's tail.
class NimboVoice : public juce::SynthesiserVoice
{
public:
    explicit NimboVoice (const lum::syn::VoiceParams& blockPatch);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newValue) override;
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    void prepare (double sampleRate, int maxBlock);

private:
    const lum::syn::VoiceParams& patch;
    lum::syn::VoiceEngine engine;
};
