#pragma once

#include "Params.h"
#include "syn/Svf.h"
#include "syn/WavetableOsc.h"

#include <juce_audio_basics/juce_audio_basics.h>

// One note: glide, bend, LFO, two morphing wavetable oscillators with FM, a unison stack of up to
// five copies of oscillator 1, a stereo filter with its own envelope, and the amplitude envelope.
// Every parameter is read live from the processor's table, so knob moves reach sounding notes.
// A note the framework steals fades out as the voice's tail while the next note starts.
class NimboVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int maxUnison = 5;

    explicit NimboVoice (const ParamPointers& parameters);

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
    // Everything one note's sound carries from sample to sample: a stolen note's copy of it is the
    // voice's tail, which fades out under a short ramp while the new note starts in the voice.
    struct NoteState
    {
        lum::syn::WavetableOsc osc1[maxUnison];
        lum::syn::WavetableOsc osc2;
        lum::syn::Svf filterL, filterR;
        juce::ADSR ampEnv, filterEnv;
        float velocityGain = 1.0f;
        double currentFreq = 0.0;
        double targetFreq = 440.0;
        double lfoPhase = 0.0;
        int coeffCounter = 0;
        float lastGain = 0.0f; // of the last sample rendered, to tell the louder of two notes

        // Set between note-off and the end of the note: a releasing envelope keeps the rate it
        // started its release with, so a low sustain cannot cut the tail at the next block.
        bool releasing = false;
    };

    // 5 ms: the fade's spread above 1 kHz lies 60 dB or more below the note, and a chord change then
    // measures as clean as a chord after silence; longer fades only let the old chord overlap the
    // new one's attack (5 ms by default) and add to the cost.
    static constexpr double tailFadeSeconds = 0.005;

    void updateEnvs (NoteState& state);
    void renderNote (NoteState& state, juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples, bool isTail);

    const ParamPointers* params;
    NoteState note, tail;
    int tailFadeSamples = 1;
    int tailSamplesLeft = 0;
    double bendSemitones = 0.0;
};
