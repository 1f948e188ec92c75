#pragma once

#include "Svf.h"
#include "VoiceParams.h"
#include "WavetableOsc.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lum::syn
{
// One note: glide, bend, LFO, two morphing wavetable oscillators with FM, a unison stack of up to
// five copies of oscillator 1, a stereo filter with its own envelope, and the amplitude envelope.
// It reads the patch from the snapshot it is given at each call, so knob moves reach sounding notes.
class VoiceEngine
{
public:
    static constexpr int maxUnison = 5;

    void prepare (double sampleRate, int maxBlock);

    // wheel: the pitch wheel's 14-bit position, 8192 at rest.
    void noteOn (int midiNoteNumber, float velocity, int wheel, const VoiceParams& params);
    void noteOff() noexcept;
    // Silent at once, ready for the next note.
    void stop() noexcept;
    void pitchWheelMoved (int wheel) noexcept;

    bool isActive() const noexcept { return ampEnv.isActive(); }

    // Adds numSamples of the note into left and right (right may be null).
    void render (const VoiceParams& params, float* left, float* right, int numSamples) noexcept;

private:
    void updateEnvelopes (const VoiceParams& params);

    double sampleRate = 44100.0;
    WavetableOsc osc1[maxUnison];
    WavetableOsc osc2;
    Svf filterL, filterR;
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
} // namespace lum::syn
