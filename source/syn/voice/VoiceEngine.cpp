#include "VoiceEngine.h"

#include "syn/maths/VectorMath.h"
#include "syn/modulation/ModRoutes.h"
#include "syn/voice/Amplifier.h"
#include "syn/voice/FilterStage.h"
#include "syn/voice/Piece.h"
#include "syn/voice/TailFade.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace lum::syn
{
namespace
{
// Start phases depend only on the note number, so the same key always starts the same way.
struct PhaseGenerator
{
    explicit PhaseGenerator (int noteNumber) : state ((uint64_t) noteNumber * 9973u & mask) {}

    double next() noexcept
    {
        state = (state * 0x5DEECE66Dull + 11u) & mask;
        return (double) ((state >> 16) & 0xffffffffull) / 4294967296.0;
    }

    static constexpr uint64_t mask = (1ull << 48) - 1;
    uint64_t state;
};
} // namespace

void VoiceEngine::noteOn (int midiNoteNumber, double frequency, float velocity, int wheel, const VoiceParams& params)
{
    note.velocity = velocity;
    note.key = midiNoteNumber;
    note.velocityGain = 0.78f * velocity + 0.22f;
    note.modWheel.value = modWheel;
    note.pressure.value = pressure;
    note.timbre.value = timbre;
    pitchWheelMoved (wheel);

    // A voice's first note, or glide off: start at the note's own pitch.
    if (note.currentFreq <= 0.0 || params.glide < 0.0001f)
        note.currentFreq = frequency;
    note.targetFreq = frequency;

    PhaseGenerator phases (midiNoteNumber);
    for (auto& osc : note.osc1)
        osc.phase = phases.next();
    note.osc2.phase = phases.next();

    note.lfoPhase = 0.0;
    note.vibratoPhase = 0.0;
    note.lastGain = 0.0f;
    note.releasing = false;
    // The filter starts on the patch as it stands, not on a ramp from whatever the voice played last.
    note.filterInputs = {};
    note.followEnvelopes (params);
    note.ampEnv.noteOn();
    note.filterEnv.noteOn();
}

void VoiceEngine::slideTo (double frequency, const VoiceParams& params) noexcept
{
    note.targetFreq = frequency;
    if (params.glide < 0.0001f)
        note.currentFreq = note.targetFreq;
}

void VoiceEngine::noteOff() noexcept
{
    note.releasing = true;
    note.ampEnv.noteOff();
    note.filterEnv.noteOff();
}

void VoiceEngine::stop() noexcept
{
    // A voice stopped again while a tail still fades (more new notes at once than voices) keeps the
    // louder of the two.
    if (tailSamplesLeft == 0 || note.lastGain >= tail.lastGain)
    {
        tail = note;
        tailSamplesLeft = note.ampEnv.isActive() ? tailFadeSamples : 0;
    }

    note.ampEnv.reset();
    note.filterEnv.reset();
}

void VoiceEngine::pitchWheelMoved (int wheel) noexcept
{
    bendPosition = (wheel - 8192) * (1.0 / 8192.0);
}

void VoiceEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto* state : { &note, &tail })
    {
        for (auto& osc : state->osc1)
            osc.sampleRate = sampleRate;
        state->osc2.sampleRate = sampleRate;
        for (auto* filter : { &state->filterL, &state->filterR })
        {
            filter->sampleRate = sampleRate;
            filter->reset();
        }
        state->filterInputs = {};
        state->ampEnv.setSampleRate (sampleRate);
        state->filterEnv.setSampleRate (sampleRate);
    }
    tailFadeSamples = juce::jmax (1, juce::roundToInt (tailFadeSeconds * sampleRate));
    const auto vibratoAngle = PitchStage::vibratoHz / sampleRate * SineRotations::cycleRadians;
    vibratoTurn = { std::sin (vibratoAngle), std::cos (vibratoAngle), std::sin (4.0 * vibratoAngle), std::cos (4.0 * vibratoAngle) };
    tailSamplesLeft = 0;
}

NoteSources VoiceEngine::sourcesFor (NoteState& state, int numSamples) noexcept
{
    const auto maxControlStep = (float) (1.0 / (controlRampSeconds * sampleRate));
    return { { NoteSources::held (state.velocity), NoteSources::held ((float) state.key), NoteSources::held ((float) bendPosition),
               state.modWheel.advance (modWheel, maxControlStep, numSamples),
               state.pressure.advance (pressure, maxControlStep, numSamples), NoteSources::held (noteBend),
               state.timbre.advance (timbre, maxControlStep, numSamples) } };
}

void VoiceEngine::render (const VoiceParams& params, float* left, float* right, int numSamples) noexcept
{
    if (tailSamplesLeft > 0)
        renderNote (tail, params, left, right, juce::jmin (numSamples, tailSamplesLeft), true);

    // The oscillators read one morph a call: while the timbre's ramp moves it, the calls are kept short,
    // so that a sudden slide sweeps the wave's shape instead of switching it with a click.
    const auto step = params.tmbmorph != 0.0f && note.timbre.value != timbre ? morphStepSamples : numSamples;
    for (int start = 0; start < numSamples && note.ampEnv.isActive(); start += step)
        renderNote (note, params, left + start, right != nullptr ? right + start : nullptr, juce::jmin (step, numSamples - start),
                    false);

    if (! note.ampEnv.isActive())
    {
        note.filterL.reset();
        note.filterR.reset();
    }
}

static std::atomic<bool> baselineForced { false };

void forceBaselineVoiceBody (bool forced) noexcept
{
    baselineForced = forced;
}

void VoiceEngine::renderNote (NoteState& state, const VoiceParams& params, float* left, float* right, int numSamples,
                              bool isTail) noexcept
{
#if defined(__x86_64__)
    static const auto avx2 = VectorMath::hasAvx2();
    if (avx2 && ! baselineForced.load (std::memory_order_relaxed))
        renderNoteAvx2 (state, params, left, right, numSamples, isTail);
    else
#endif
        renderNoteBaseline (state, params, left, right, numSamples, isTail);
}

// The AVX2 body is the same arithmetic in wider registers and shorter instructions: without FMA no
// multiply and add fuse, so both sound the same to the bit.
#if defined(__x86_64__)
void VoiceEngine::renderNoteAvx2 (NoteState& state, const VoiceParams& params, float* left, float* right,
                                  int numSamples, bool isTail) noexcept
{
    renderNoteBody (state, params, left, right, numSamples, isTail);
}
#endif

void VoiceEngine::renderNoteBaseline (NoteState& state, const VoiceParams& params, float* left, float* right,
                                      int numSamples, bool isTail) noexcept
{
    renderNoteBody (state, params, left, right, numSamples, isTail);
}

// What each stage carries from sample to sample lives in its own locals, in registers for the call: the
// output pointers could otherwise alias the note's members and force a reload of each every sample.
[[gnu::always_inline]] inline void VoiceEngine::renderNoteBody (NoteState& state, const VoiceParams& params, float* left,
                                                               float* right, int numSamples, bool isTail) noexcept
{
    const auto sources = sourcesFor (state, numSamples);
    const ModRoutes routes (params, sources);
    ModulationStage modulation (state, params, modulationMemos, sampleRate);
    PitchStage pitch (state, params, routes, pitchMemos, vibratoTurn, sampleRate, numSamples);
    // The timbre's morph holds for the call, where its ramp ends: the oscillators read one morph a call.
    auto morphed = params;
    if (routes.moves<ModRoutes::morphShift>())
    {
        const auto shift = routes.at<ModRoutes::morphShift> (numSamples - 1);
        morphed.morph1 = juce::jlimit (0.0f, 1.0f, params.morph1 + shift);
        morphed.morph2 = juce::jlimit (0.0f, 1.0f, params.morph2 + shift);
    }
    OscillatorStage oscillators (state, morphed, oscillatorMemos);
    FilterStage filter (state, params);

    auto gain = 0.0f;
    for (Piece piece; piece.start < numSamples; piece.start += Piece::maxLength)
    {
        piece.length = juce::jmin (Piece::maxLength, numSamples - piece.start);
        pitch.run (piece);
        oscillators.stepPhase2 (pitch.increments2, [&] (auto&& step) __attribute__ ((always_inline)) { modulation.run (piece, step); });
        if (isTail)
            TailFade::apply (modulation.gains, piece.length, tailSamplesLeft, tailFadeSamples);
        gain = modulation.gains[piece.length - 1];
        oscillators.run (piece, pitch.baseCycles, pitch.increments2, modulation.lfos);
        filter.schedule (piece, modulation.filterLevels, modulation.lfos, routes);
        alignas (16) float filtered[2 * Piece::maxLength];
        oscillators.play ([&] (auto&& input) __attribute__ ((always_inline)) { filter.run (piece.length, input, filtered); });
        Amplifier::add (filtered, modulation.gains, piece, left, right);
    }

    modulation.store (state);
    pitch.store (state);
    oscillators.store (state);
    filter.store (right != nullptr);
    state.lastGain = gain;
}
} // namespace lum::syn
