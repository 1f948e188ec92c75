#pragma once

#include "ControlRamp.h"
#include "Memo.h"
#include "Svf.h"
#include "VoiceParams.h"
#include "WavetableOsc.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

namespace lum::syn
{
// One note: glide, bend, LFO, two morphing wavetable oscillators with FM, a unison stack of up to
// five copies of oscillator 1, a stereo filter with its own envelope, and the amplitude envelope.
// It reads the patch from the snapshot it is given at each call, so knob moves reach sounding notes.
// A note stopped at once fades out as the engine's tail while the next note starts.
class VoiceEngine
{
public:
    static constexpr int maxUnison = 5;

    void prepare (double sampleRate, int maxBlock);

    // wheel: the pitch wheel's 14-bit position, 8192 at rest. The note starts with the mod wheel and
    // pressure already where they were last set, without a ramp.
    void noteOn (int midiNoteNumber, float velocity, int wheel, const VoiceParams& params);
    // The sounding note moves to another key at the glide time, keeping its envelopes, phases and
    // velocity: a legato step.
    void slideTo (int midiNoteNumber, const VoiceParams& params) noexcept;
    void noteOff() noexcept;
    // The note is over at once (a stolen voice), but what it was sounding fades out as the tail under
    // a short ramp, so the cut makes no click.
    void stop() noexcept;
    void pitchWheelMoved (int wheel) noexcept;
    // Both 0..1; a note already sounding follows them along a short ramp.
    void modWheelMoved (float position) noexcept { modWheel = position; }
    void pressureChanged (float position) noexcept { pressure = position; }

    // A note is playing or releasing (a fading tail does not count).
    bool isActive() const noexcept { return note.ampEnv.isActive(); }
    // A note or a tail still adds to the output.
    bool isSounding() const noexcept { return isActive() || tailSamplesLeft > 0; }

    // Adds numSamples of the tail and the note into left and right (right may be null).
    void render (const VoiceParams& params, float* left, float* right, int numSamples) noexcept;

private:
    // What the filter's coefficients were last worked out from.
    struct FilterInputs
    {
        static constexpr float unset = std::numeric_limits<float>::quiet_NaN(); // equal to nothing

        float octaves = unset, cutoff = unset, damping = unset;

        bool operator== (const FilterInputs& other) const noexcept
        {
            return octaves == other.octaves && cutoff == other.cutoff && damping == other.damping;
        }
    };

    // Everything one note's sound carries from sample to sample: a stopped note's copy of it is the
    // tail, which fades out under a short ramp while the new note starts.
    struct NoteState
    {
        WavetableOsc osc1[maxUnison];
        WavetableOsc osc2;
        Svf filterL, filterR;
        FilterInputs filterInputs;
        juce::ADSR ampEnv, filterEnv;
        float velocity = 1.0f;
        float velocityGain = 1.0f;
        ControlRamp modWheel, pressure;
        double vibratoPhase = 0.0;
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
    // A controller's full travel takes at least this long: a sweep faster than that is smoothed.
    static constexpr double controlRampSeconds = 0.02;
    static constexpr double vibratoHz = 5.5;
    static constexpr double vibratoSemitones = 0.5; // either way, at full wheel and amount

    void updateEnvelopes (NoteState& state, const VoiceParams& params);
    // Adds one note's samples to left and right (right may be null). Its body is compiled twice, for
    // every x86-64 and for processors with AVX2, and the call takes the one this processor can run.
    void renderNote (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                     bool isTail) noexcept;
    void renderNoteBody (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                         bool isTail) noexcept;
    void renderNoteBaseline (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                             bool isTail) noexcept;
    [[gnu::target ("avx2")]] void renderNoteAvx2 (NoteState& state, const VoiceParams& params, float* left, float* right,
                                                  int numSamples, bool isTail) noexcept;

    double sampleRate = 44100.0;

    // What a render call works out with a library power or sine, kept while its input holds still.
    Memo bendRatios, coarseRatios, glideSteps, detuneRatios[maxUnison], lfoStepSines, lfoStepCosines, lfoFourStepSines,
        lfoFourStepCosines;
    struct
    {
        double sine = 0.0, cosine = 1.0, fourSine = 0.0, fourCosine = 1.0;
    } vibratoStep; // the vibrato's turn in one sample and in four, fixed by the sample rate

    NoteState note, tail;
    int tailFadeSamples = 1;
    int tailSamplesLeft = 0;
    double bendPosition = 0.0; // -1..1 of the bend range
    float modWheel = 0.0f, pressure = 0.0f;
};

// Tests only: every voice takes the note body built for any x86-64, even where AVX2 is there.
void forceBaselineVoiceBody (bool forced) noexcept;
} // namespace lum::syn
