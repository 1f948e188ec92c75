#pragma once

#include "syn/modulation/NoteSources.h"
#include "syn/voice/ModulationStage.h"
#include "syn/voice/NoteState.h"
#include "syn/voice/OscillatorStage.h"
#include "syn/voice/PitchStage.h"
#include "syn/voice/VoiceParams.h"

namespace lum::syn
{
// One note: glide, bend, LFO, two morphing wavetable oscillators with FM, a unison stack of up to
// five copies of oscillator 1, a stereo filter with its own envelope, and the amplitude envelope.
// It reads the patch from the snapshot it is given at each call, so knob moves reach sounding notes.
// A note stopped at once fades out as the engine's tail while the next note starts.
class VoiceEngine
{
public:
    void prepare (double sampleRate);

    // frequency: the key's pitch in hertz as the tuning has it. wheel: the pitch wheel's 14-bit
    // position, 8192 at rest. The note starts with the mod wheel and pressure already where they were
    // last set, without a ramp; so do the timbre and the note's own bend.
    void noteOn (int midiNoteNumber, double frequency, float velocity, int wheel, const VoiceParams& params);
    // The sounding note moves to another pitch at the glide time, keeping its envelopes, phases and
    // velocity: a legato step.
    void slideTo (double frequency, const VoiceParams& params) noexcept;
    void noteOff() noexcept;
    // The note is over at once (a stolen voice), but what it was sounding fades out as the tail under
    // a short ramp, so the cut makes no click.
    void stop() noexcept;
    void pitchWheelMoved (int wheel) noexcept;
    // Both 0..1; a note already sounding follows them along a short ramp.
    void modWheelMoved (float position) noexcept { modWheel = position; }
    void pressureChanged (float position) noexcept { pressure = position; }
    void timbreChanged (float position) noexcept { timbre = position; }
    // The note's own bend under MPE, -1..1 of the member bend range, on top of the wheel's.
    void noteBendMoved (float position) noexcept { noteBend = position; }

    // A note is playing or releasing (a fading tail does not count).
    bool isActive() const noexcept { return note.ampEnv.isActive(); }
    // A note or a tail still adds to the output.
    bool isSounding() const noexcept { return isActive() || tailSamplesLeft > 0; }

    // Adds numSamples of the tail and the note into left and right (right may be null).
    void render (const VoiceParams& params, float* left, float* right, int numSamples) noexcept;

private:
    // 5 ms: the fade's spread above 1 kHz lies 60 dB or more below the note, and a chord change then
    // measures as clean as a chord after silence; longer fades only let the old chord overlap the
    // new one's attack (5 ms by default) and add to the cost.
    static constexpr double tailFadeSeconds = 0.005;
    // A controller's full travel takes at least this long: a sweep faster than that is smoothed.
    static constexpr double controlRampSeconds = 0.02;
    // While the timbre moves the morph, it holds for no longer than this: 0.7 ms at 48 kHz, a thirtieth of
    // the controllers' fastest full sweep.
    static constexpr int morphStepSamples = 32;

    // The note's sources for a call of numSamples, its controllers' ramps moved on by the call.
    NoteSources sourcesFor (NoteState& state, int numSamples) noexcept;
    // Adds one note's samples to left and right (right may be null). On x86-64 its body is compiled
    // twice, for every x86-64 and for processors with AVX2, and the call takes the one this processor
    // can run; elsewhere there is the one body.
    void renderNote (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                     bool isTail) noexcept;
    void renderNoteBody (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                         bool isTail) noexcept;
    void renderNoteBaseline (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                             bool isTail) noexcept;
#if defined(__x86_64__)
    [[gnu::target ("avx2")]] void renderNoteAvx2 (NoteState& state, const VoiceParams& params, float* left, float* right,
                                                  int numSamples, bool isTail) noexcept;
#endif

    double sampleRate = 44100.0;

    // What the stages work out with a library power or sine, kept from call to call while its input
    // holds still; the vibrato's turn is fixed by the sample rate.
    PitchStage::Memos pitchMemos;
    ModulationStage::Memos modulationMemos;
    OscillatorStage::Memos oscillatorMemos;
    PitchStage::Turn vibratoTurn;

    NoteState note, tail;
    int tailFadeSamples = 1;
    int tailSamplesLeft = 0;
    double bendPosition = 0.0; // -1..1 of the bend range
    float modWheel = 0.0f, pressure = 0.0f, timbre = 0.0f, noteBend = 0.0f;
};

// Tests only: every voice takes the note body built for any x86-64, even where AVX2 is there.
void forceBaselineVoiceBody (bool forced) noexcept;
} // namespace lum::syn
