#pragma once

#include "ParamValues.h"
#include "syn/Svf.h"
#include "syn/WavetableOsc.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One note: glide, bend, LFO, two morphing wavetable oscillators with FM, a unison stack of up to
// five copies of oscillator 1, a stereo filter with its own envelope, and the amplitude envelope.
// Every parameter is read live from the processor's table, so knob moves reach sounding notes.
class NimboVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int maxUnison = 5;

    explicit NimboVoice (const ParamValues& parameters);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound,
                    int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int newValue) override;
    void controllerMoved (int controller, int value) override;
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    void prepare (double sampleRate);

private:
    void updateEnvs();

    const ParamValues* params;
    lum::syn::WavetableOsc osc1[maxUnison];
    lum::syn::WavetableOsc osc2;
    lum::syn::Svf filterL, filterR;
    juce::ADSR ampEnv, filterEnv;
    float velocityGain = 1.0f;
    double bendSemitones = 0.0;
    double currentFreq = 0.0;
    double targetFreq = 440.0;
    double lfoPhase = 0.0;
    int coeffCounter = 0;

    // Set between note-off and the end of the note: a releasing envelope keeps the rate it
    // started its release with, so a low sustain cannot cut the tail at the next block.
    bool releasing = false;
};
