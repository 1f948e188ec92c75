#include "VoiceEngine.h"

#include "SineRotations.h"
#include "SvfPair.h"
#include "UnisonBank.h"
#include "VectorMath.h"
#include "WavetableLanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <type_traits>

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

double semitoneRatio (double semitones) noexcept { return std::pow (2.0, semitones / 12.0); }

double noteFrequency (int midiNoteNumber) noexcept { return 440.0 * std::pow (2.0, (midiNoteNumber - 69) / 12.0); }

// A stolen note's gain, samplesLeft samples before its tail ends: from 1 down to 0 with a level
// slope at both ends, so the fade adds no corner of its own to the waveform.
float tailFade (int samplesLeft, int fadeSamples) noexcept
{
    const auto t = (float) samplesLeft / (float) (fadeSamples + 1);
    return t * t * (3.0f - 2.0f * t);
}

constexpr double lfoRadians = 6.28318530718; // per cycle

// The vector maths works four values at a time.
int roundedUp (int length) noexcept { return (length + 3) & ~3; }

// A glide this close to its note (a millionth of a millionth, 2e-9 cents) has arrived.
constexpr double glideArrival = 1.0e-12;
} // namespace

void VoiceEngine::noteOn (int midiNoteNumber, float velocity, int wheel, const VoiceParams& params)
{
    note.velocity = velocity;
    note.velocityGain = 0.78f * velocity + 0.22f;
    note.modWheel.value = modWheel;
    note.pressure.value = pressure;
    pitchWheelMoved (wheel);

    const auto frequency = noteFrequency (midiNoteNumber);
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
    updateEnvelopes (note, params);
    note.ampEnv.noteOn();
    note.filterEnv.noteOn();
}

void VoiceEngine::slideTo (int midiNoteNumber, const VoiceParams& params) noexcept
{
    note.targetFreq = noteFrequency (midiNoteNumber);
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

void VoiceEngine::prepare (double newSampleRate, int)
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
    const auto vibratoAngle = vibratoHz / sampleRate * lfoRadians;
    vibratoStep = { std::sin (vibratoAngle), std::cos (vibratoAngle), std::sin (4.0 * vibratoAngle), std::cos (4.0 * vibratoAngle) };
    tailSamplesLeft = 0;
}

void VoiceEngine::updateEnvelopes (NoteState& state, const VoiceParams& params)
{
    const auto& a = params.ampEnv;
    const auto& f = params.filterEnv;
    state.ampEnv.setParameters ({ a.attack, a.decay, a.sustain, a.release });
    state.filterEnv.setParameters ({ f.attack, f.decay, f.sustain, f.release });
}

void VoiceEngine::render (const VoiceParams& params, float* left, float* right, int numSamples) noexcept
{
    if (tailSamplesLeft > 0)
        renderNote (tail, params, left, right, juce::jmin (numSamples, tailSamplesLeft), true);

    if (! note.ampEnv.isActive())
        return;

    renderNote (note, params, left, right, numSamples, false);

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
    static const auto avx2 = VectorMath::hasAvx2();
    if (avx2 && ! baselineForced.load (std::memory_order_relaxed))
        renderNoteAvx2 (state, params, left, right, numSamples, isTail);
    else
        renderNoteBaseline (state, params, left, right, numSamples, isTail);
}

// The AVX2 body is the same arithmetic in wider registers and shorter instructions: without FMA no
// multiply and add fuse, so both sound the same to the bit.
void VoiceEngine::renderNoteAvx2 (NoteState& state, const VoiceParams& params, float* left, float* right,
                                  int numSamples, bool isTail) noexcept
{
    renderNoteBody (state, params, left, right, numSamples, isTail);
}

void VoiceEngine::renderNoteBaseline (NoteState& state, const VoiceParams& params, float* left, float* right,
                                      int numSamples, bool isTail) noexcept
{
    renderNoteBody (state, params, left, right, numSamples, isTail);
}

[[gnu::always_inline]] inline void VoiceEngine::renderNoteBody (NoteState& state, const VoiceParams& params, float* left,
                                                               float* right, int numSamples, bool isTail) noexcept
{
    if (! state.releasing)
        updateEnvelopes (state, params);

    const auto rate = sampleRate;
    const auto unisonParam = params.unison;
    const auto numUnison = juce::jlimit (1, maxUnison, (int) unisonParam);
    const bool stacked = (int) unisonParam >= 2;
    const auto detuneCents = 40.0f * params.detune;
    const auto glide = params.glide;
    const auto glideMs = glide * glide * 400.0f;
    const auto glideStep = [] (double samples) { return 1.0 - std::exp (-1.0 / samples); };
    const auto glideCoeff = glideMs < 0.1f ? 1.0 : glideSteps (glideMs * 0.001 * rate, glideStep);
    const auto lfoIncrement = params.lforate / rate;
    const auto mode = (int) params.fmode;
    const auto unisonGain = 1.0f / std::sqrt ((float) numUnison);
    const auto morph2Pos = juce::jlimit (0.0f, 1.0f, params.morph2) * 3.0f;
    const auto damping = Svf::dampingFor (params.reso);
    const auto morph1 = params.morph1;
    const auto lfoToMorph = params.lfo2morph;
    const auto lfoToCut = params.lfo2cut;
    const auto fmDepth = params.fm;
    const auto envAmount = params.envamt;
    const auto cutoff = params.cutoff;
    const auto o2Level = params.o2level;
    const auto spread = params.spread;

    // Nothing below changes within one render call: the synthesiser splits blocks at MIDI events.
    const auto bendRatio = bendRatios (bendPosition * params.bendrange, semitoneRatio);
    double detuneRatio[maxUnison];
    float leftWeight[maxUnison], rightWeight[maxUnison];
    for (int j = 0; j < numUnison; ++j)
    {
        const auto position = stacked ? 2.0f * (float) j / (float) (numUnison - 1) - 1.0f : 0.0f;
        detuneRatio[j] = detuneRatios[j] (detuneCents * position / 1200.0, [] (double octaves) { return std::pow (2.0, octaves); });
        const auto pan = position * spread;
        leftWeight[j] = 0.5f - 0.5f * pan;
        rightWeight[j] = 0.5f + 0.5f * pan;
    }

    const auto coarseRatio = coarseRatios ((int) params.o2coarse, semitoneRatio);

    // The controllers' ramps for this block, and what they and the velocity move: zero amounts add
    // exactly nothing, and the vibrato's pitch is worked out only while it sounds.
    const auto maxControlStep = (float) (1.0 / (controlRampSeconds * rate));
    const auto wheel = state.modWheel.advance (modWheel, maxControlStep, numSamples);
    const auto pressed = state.pressure.advance (pressure, maxControlStep, numSamples);
    const auto pressureOctaves = 4.0f * params.atcut;
    const auto velocityOctaves = 4.0f * params.velcut * state.velocity;
    const auto vibratoOctaves = (float) (vibratoSemitones / 12.0) * params.mwvib;
    const bool vibratoOn = vibratoOctaves != 0.0f && (wheel.start != 0.0f || wheel.end != 0.0f);
    const auto vibratoIncrement = vibratoHz / rate;
    const auto& turn = vibratoStep;
    auto vibratoSines = vibratoOn ? SineRotations (state.vibratoPhase * lfoRadians, turn.sine, turn.cosine, turn.fourSine,
                                                   turn.fourCosine)
                                  : SineRotations();
    state.vibratoPhase = std::fmod (state.vibratoPhase + vibratoIncrement * numSamples, 1.0);

    // Modulation that is switched off costs nothing: a zero depth gives exactly the unmodulated value.
    const bool lfoMovesMorph = lfoToMorph != 0.0f;
    const bool lfoMovesCutoff = lfoToCut != 0.0f;
    const bool fmOn = fmDepth != 0.0f;
    const auto& bank = WavetableSet::instance();

    // The LFO's sine turns by the same angle every sample: a rotation, started exactly at each render
    // call, replaces a sine per sample and drifts by far less than a float's resolution in one block.
    const auto lfoOn = lfoMovesMorph || lfoMovesCutoff;
    const auto lfoStep = lfoIncrement * lfoRadians;
    const auto sine = [] (double angle) { return std::sin (angle); };
    const auto cosine = [] (double angle) { return std::cos (angle); };
    auto lfoSines = lfoOn ? SineRotations (state.lfoPhase * lfoRadians, lfoStepSines (lfoStep, sine),
                                           lfoStepCosines (lfoStep, cosine), lfoFourStepSines (4.0 * lfoStep, sine),
                                           lfoFourStepCosines (4.0 * lfoStep, cosine))
                          : SineRotations();

    // Of five copies the bank reads four side by side, and the fifth goes a run at a time like
    // oscillator 2, four samples to a register, where alone in the bank's second register it would
    // leave three lanes idle; unless the LFO moves the morph, which the runs hold still.
    const auto fifthApart = numUnison == 5 && ! lfoMovesMorph;
    const auto bankCopies = fifthApart ? 4 : numUnison;
    const auto morph1Position = juce::jlimit (0.0f, 1.0f, morph1) * 3.0f;

    // What changes from sample to sample lives in locals and registers for the call: the output
    // pointers could otherwise alias the note's members and force a reload of each every sample.
    UnisonBank unison (state.osc1, bankCopies, detuneRatio, unisonGain, leftWeight, rightWeight);
    auto phase5 = state.osc1[4].phase;
    SvfPair filters (state.filterL, state.filterR);
    auto phase2 = state.osc2.phase;
    auto currentFreq = state.currentFreq;
    const auto targetFreq = state.targetFreq;
    auto lfoPhase = state.lfoPhase;
    auto coeffCounter = state.coeffCounter;
    const auto velocityGain = state.velocityGain;

    // Each piece in passes: the pitch; the modulation with oscillator 2's phases; oscillator 2's reads
    // and the FM; the copies and the filters; then the gains. Each loop does one kind of work over the
    // whole piece.
    constexpr int pieceLength = WavetableLanes::maxRun;
    constexpr int coefficientPeriod = 16;
    double baseCycles[pieceLength], cycles[pieceLength];
    float s2s[pieceLength];
    float o2s[pieceLength], gains[pieceLength];
    UnisonBank::Frames frames[pieceLength];
    frames[0] = WavetableLanes::framesAt (morph1Position, bank);
    const auto frameStep = lfoMovesMorph ? 1 : 0;
    constexpr int maxCoefficients = pieceLength / coefficientPeriod;
    Svf coefficients[maxCoefficients];
    int coefficientsAt[maxCoefficients];

    // An envelope that gives the same value twice running is held, in its sustain or at a rate too
    // small to move it: it gives that value until its note or its parameters change, never within a
    // call. The steps left out would leave it exactly as it is.
    auto filterEnv = state.filterEnv;
    auto ampEnv = state.ampEnv;
    auto filterLevel = std::numeric_limits<float>::quiet_NaN(), ampLevel = filterLevel;
    auto envelopesHeld = false;

    auto gain = 0.0f;
    for (int pieceStart = 0; pieceStart < numSamples; pieceStart += pieceLength)
    {
        const auto length = juce::jmin (pieceLength, numSamples - pieceStart);
        double increments2[pieceLength];
        if (currentFreq == targetFreq && ! vibratoOn)
        {
            // A glide that has arrived, without vibrato: one pitch for the whole piece.
            const auto settled = currentFreq * bendRatio / rate;
            std::fill (baseCycles, baseCycles + length, settled);
            std::fill (increments2, increments2 + length, coarseRatio * settled);
        }
        else
        {
            // The glide's steps while one is under way, then the vibrato's swings and their powers of
            // two, each in a loop of its own. Every oscillator's increment is a multiple of the base's.
            if (currentFreq == targetFreq)
                std::fill (baseCycles, baseCycles + length, currentFreq * bendRatio / rate);
            else
                for (int i = 0; i < length; ++i)
                {
                    currentFreq += (targetFreq - currentFreq) * glideCoeff;
                    baseCycles[i] = currentFreq * bendRatio / rate;
                }
            // A slow glide's last steps round away to nothing a few hundred units in the last place
            // short of the note: it has arrived, and the pieces after take the settled path.
            if (std::abs (targetFreq - currentFreq) <= targetFreq * glideArrival)
                currentFreq = targetFreq;
            // The swings scale the increments, not the frequencies: a multiply per sample where a
            // division was, which moves an increment by at most a unit in its last place.
            if (vibratoOn)
            {
                double sines[pieceLength];
                vibratoSines.next (sines, length);
                float swings[pieceLength] {};
                for (int i = 0; i < length; ++i)
                    swings[i] = vibratoOctaves * wheel.at (pieceStart + i) * (float) sines[i];
                VectorMath::exp2 (swings, roundedUp (length));
                for (int i = 0; i < length; ++i)
                    baseCycles[i] *= swings[i];
            }
            for (int i = 0; i < length; ++i)
                increments2[i] = coarseRatio * baseCycles[i];
        }

        // The LFO's sine (0 while it moves nothing), then the rest of the modulation. The envelopes, the
        // LFO's phase and oscillator 2's each carry one value from sample to sample: they step
        // together, on copies that no store to the arrays can touch, so that none waits on memory and
        // their chains overlap. The envelopes move every sample, though the filter's is read only at
        // the coefficient updates; once both hold still, the rest of the call takes their values.
        double lfos[pieceLength];
        if (lfoOn)
            lfoSines.next (lfos, length);
        else
            std::fill (lfos, lfos + length, 0.0);
        float filterLevels[pieceLength];
        double phases2[pieceLength];
        const auto stepPhases = [&] (int i)
        {
            phases2[i] = phase2;
            phase2 = WavetableOsc::advanced (phase2, increments2[i]);
            lfoPhase += lfoIncrement;
            if (lfoPhase >= 1.0)
                lfoPhase -= 1.0;
        };
        if (envelopesHeld)
        {
            for (int i = 0; i < length; ++i)
                stepPhases (i);
            std::fill (filterLevels, filterLevels + length, filterLevel);
            std::fill (gains, gains + length, ampLevel * velocityGain);
        }
        else
        {
            auto lastFilterLevel = filterLevel, lastAmpLevel = ampLevel;
            for (int i = 0; i < length; ++i)
            {
                stepPhases (i);
                lastFilterLevel = filterLevel;
                lastAmpLevel = ampLevel;
                filterLevel = filterEnv.getNextSample();
                ampLevel = ampEnv.getNextSample();
                filterLevels[i] = filterLevel;
                gains[i] = ampLevel * velocityGain;
            }
            envelopesHeld = filterLevel == lastFilterLevel && ampLevel == lastAmpLevel;
        }
        if (isTail)
            for (int i = 0; i < length; ++i)
                gains[i] *= tailFade (tailSamplesLeft--, tailFadeSamples);
        gain = gains[length - 1];

        WavetableLanes::readRun (phases2, increments2, morph2Pos, s2s, length, bank);

        // Full FM swings oscillator 1 by plus or minus 0.8 octave.
        if (fmOn)
        {
            float swings[pieceLength] {};
            for (int i = 0; i < length; ++i)
                swings[i] = s2s[i] * fmDepth * 0.8f;
            VectorMath::exp2 (swings, roundedUp (length));
            for (int i = 0; i < length; ++i)
                cycles[i] = baseCycles[i] * swings[i];
        }
        else
            std::copy (baseCycles, baseCycles + length, cycles);

        // Oscillator 1's frames: with the LFO on its morph, a pair for every sample; without, the one
        // pair of the call for all of them.
        if (lfoMovesMorph)
            for (int i = 0; i < length; ++i)
                frames[i] = WavetableLanes::framesAt (juce::jlimit (0.0f, 1.0f, (float) (morph1 + 0.5f * lfoToMorph * lfos[i])) * 3.0f, bank);

        for (int i = 0; i < length; ++i)
            o2s[i] = s2s[i] * o2Level * 0.5f;

        // The tangent lives in the coefficients, so they follow the modulation every 16 samples. The
        // same inputs give the same coefficients: a cutoff that holds still costs no power of two and
        // no tangent, and one that moves has the piece's powers of two and tangents worked out together.
        int numCoefficients = 0;
        float octaves[maxCoefficients] {};
        auto moved = false;
        for (int i = (coefficientPeriod - coeffCounter) & (coefficientPeriod - 1); i < length; i += coefficientPeriod)
        {
            const auto shift = 5.0f * filterLevels[i] * envAmount + 4.0f * (float) lfos[i] * lfoToCut + velocityOctaves
                               + pressureOctaves * pressed.at (pieceStart + i);
            moved = moved || ! (FilterInputs { shift, cutoff, damping } == state.filterInputs);
            octaves[numCoefficients] = shift;
            coefficientsAt[numCoefficients++] = i;
        }
        if (moved)
        {
            state.filterInputs = { octaves[numCoefficients - 1], cutoff, damping };
            float cutoffs[maxCoefficients];
            std::copy (octaves, octaves + maxCoefficients, cutoffs);
            VectorMath::exp2 (cutoffs, maxCoefficients);
            for (int c = 0; c < numCoefficients; ++c)
            {
                cutoffs[c] = juce::jlimit (20.0f, 20000.0f, cutoff * cutoffs[c]);
                coefficients[c] = state.filterL;
            }
            Svf::setCoefficients (coefficients, cutoffs, numCoefficients, damping);
            state.filterL.copyCoefficients (coefficients[numCoefficients - 1]);
        }
        else
        {
            std::fill (coefficients, coefficients + numCoefficients, state.filterL);
        }
        coeffCounter = (coeffCounter + length) & (coefficientPeriod - 1);

        // The fifth copy's run, as the bank would read it: its left and right share of each sample.
        alignas (16) float fifth[2 * pieceLength];
        if (fifthApart)
        {
            double steps[pieceLength], phases5[pieceLength];
            for (int i = 0; i < length; ++i)
            {
                steps[i] = detuneRatio[4] * cycles[i];
                phases5[i] = phase5;
                phase5 = WavetableOsc::advanced (phase5, steps[i]);
            }
            float reads[pieceLength];
            WavetableLanes::readRun (phases5, steps, morph1Position, reads, length, bank);
            for (int i = 0; i < length; ++i)
            {
                const auto shared = reads[i] * unisonGain;
                fifth[2 * i] = shared * leftWeight[4];
                fifth[2 * i + 1] = shared * rightWeight[4];
            }
        }

        // The copies and the filters, the filtered pair of each sample kept for the gains after; the
        // fifth copy, if apart, comes last, as it would in the bank.
        alignas (16) float filtered[2 * pieceLength];
        const auto copiesAndFilters = [&] (auto copies) __attribute__ ((always_inline))
        {
            constexpr int numCopies = decltype (copies)::value;
            auto phases = unison.takePhases();
            for (int c = 0, i = 0; i < length; ++c)
            {
                const auto end = c < numCoefficients ? coefficientsAt[c] : length;
                for (; i < end; ++i)
                {
                    auto sums = unison.template next<numCopies> (phases, cycles[i], frames[i * frameStep]);
                    if constexpr (numCopies == 4)
                        if (fifthApart)
                            sums = _mm_add_ps (sums, _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (fifth + 2 * i)));
                    _mm_storel_pi (reinterpret_cast<__m64*> (filtered + 2 * i),
                                   filters.processMode (_mm_add_ps (_mm_set1_ps (o2s[i]), sums), mode));
                }
                if (c < numCoefficients)
                    filters.follow (coefficients[c]);
            }
            unison.givePhases (phases);
        };
        switch (bankCopies)
        {
            case 1: copiesAndFilters (std::integral_constant<int, 1>()); break;
            case 2: copiesAndFilters (std::integral_constant<int, 2>()); break;
            case 3: copiesAndFilters (std::integral_constant<int, 3>()); break;
            case 4: copiesAndFilters (std::integral_constant<int, 4>()); break;
            default: copiesAndFilters (std::integral_constant<int, 5>()); break;
        }

        auto* pieceLeft = left + pieceStart;
        for (int i = 0; i < length; ++i)
            pieceLeft[i] += filtered[2 * i] * gains[i];
        if (right != nullptr)
        {
            auto* pieceRight = right + pieceStart;
            for (int i = 0; i < length; ++i)
                pieceRight[i] += filtered[2 * i + 1] * gains[i];
        }
    }

    state.filterEnv = filterEnv;
    state.ampEnv = ampEnv;
    unison.store (state.osc1);
    if (fifthApart)
        state.osc1[4].phase = phase5;
    filters.store (state.filterL, right != nullptr ? &state.filterR : nullptr);
    state.filterR.copyCoefficients (state.filterL);
    state.osc2.phase = phase2;
    state.currentFreq = currentFreq;
    state.lfoPhase = lfoPhase;
    state.coeffCounter = coeffCounter;
    state.lastGain = gain;
}
} // namespace lum::syn
