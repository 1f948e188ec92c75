#pragma once

#include "syn/maths/Memo.h"
#include "syn/maths/SineRotations.h"
#include "syn/voice/NoteState.h"
#include "syn/voice/Piece.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lum::syn
{
// The voice's own modulation over a piece: the LFO's sine (0 while it moves nothing), the filter
// envelope, and the amplitude envelope times the velocity's gain.
class ModulationStage
{
public:
    // The sines and cosines of the LFO's turn, kept while its rate holds still.
    struct Memos
    {
        Memo stepSines, stepCosines, fourStepSines, fourStepCosines;
    };

    [[gnu::always_inline]] ModulationStage (NoteState& state, const VoiceParams& params, Memos& memos, double rate) noexcept
        : lfoPhase (state.lfoPhase), lfoIncrement (params.lforate / rate), velocityGain (state.velocityGain)
    {
        if (! state.releasing)
            state.followEnvelopes (params);
        filterEnv = state.filterEnv;
        ampEnv = state.ampEnv;

        // The LFO's sine turns by the same angle every sample: a rotation, started exactly at each
        // render call, replaces a sine per sample and drifts by far less than a float's resolution in
        // one block. A zero depth gives exactly the unmodulated value, so an LFO that moves nothing
        // costs nothing.
        lfoOn = params.lfo2morph != 0.0f || params.lfo2cut != 0.0f;
        const auto step = lfoIncrement * SineRotations::cycleRadians;
        const auto sine = [] (double angle) { return std::sin (angle); };
        const auto cosine = [] (double angle) { return std::cos (angle); };
        if (lfoOn)
            lfoSines = SineRotations (state.lfoPhase * SineRotations::cycleRadians, memos.stepSines (step, sine),
                                      memos.stepCosines (step, cosine), memos.fourStepSines (4.0 * step, sine),
                                      memos.fourStepCosines (4.0 * step, cosine));
    }

    // alongside (i) steps another chain that carries one value from sample to sample (oscillator 2's
    // phase) in the same loop as the envelopes and the LFO's phase: each steps on a local copy that no
    // store to the arrays can touch, so that none waits on memory and their chains overlap. The envelopes
    // move every sample, though the filter's is read only at the coefficient updates; once both hold
    // still, the rest of the call takes their values.
    template <typename Alongside>
    [[gnu::always_inline]] void run (const Piece& piece, Alongside&& alongside) noexcept
    {
        const auto length = piece.length;
        if (lfoOn)
        {
            auto sines = lfoSines; // in registers while it turns, where the stores to lfos could reach the stage's
            sines.next (lfos, length);
            lfoSines = sines;
        }
        else
            std::fill (lfos, lfos + length, 0.0);

        auto phase = lfoPhase;
        const auto stepPhases = [&] (int i) __attribute__ ((always_inline))
        {
            alongside (i);
            phase += lfoIncrement;
            if (phase >= 1.0)
                phase -= 1.0;
        };
        if (envelopesHeld)
        {
            for (int i = 0; i < length; ++i)
                stepPhases (i);
            lfoPhase = phase;
            std::fill (filterLevels, filterLevels + length, filterLevel);
            std::fill (gains, gains + length, ampLevel * velocityGain);
            return;
        }

        // An envelope that gives the same value twice running is held, in its sustain or at a rate
        // too small to move it: it gives that value until its note or its parameters change, never
        // within a call. The steps left out would leave it exactly as it is.
        auto filterEnvelope = filterEnv, ampEnvelope = ampEnv;
        auto filterNow = filterLevel, ampNow = ampLevel;
        auto lastFilterLevel = filterNow, lastAmpLevel = ampNow;
        for (int i = 0; i < length; ++i)
        {
            stepPhases (i);
            lastFilterLevel = filterNow;
            lastAmpLevel = ampNow;
            filterNow = filterEnvelope.getNextSample();
            ampNow = ampEnvelope.getNextSample();
            filterLevels[i] = filterNow;
            gains[i] = ampNow * velocityGain;
        }
        envelopesHeld = filterNow == lastFilterLevel && ampNow == lastAmpLevel;
        filterEnv = filterEnvelope;
        ampEnv = ampEnvelope;
        filterLevel = filterNow;
        ampLevel = ampNow;
        lfoPhase = phase;
    }

    void store (NoteState& state) const noexcept
    {
        state.filterEnv = filterEnv;
        state.ampEnv = ampEnv;
        state.lfoPhase = lfoPhase;
    }

    // Of the last piece: the LFO from -1 to 1, the filter envelope's level, and the gain.
    double lfos[Piece::maxLength];
    float filterLevels[Piece::maxLength], gains[Piece::maxLength];

private:
    juce::ADSR filterEnv, ampEnv;
    float filterLevel = std::numeric_limits<float>::quiet_NaN(), ampLevel = filterLevel;
    bool envelopesHeld = false;
    double lfoPhase;
    const double lfoIncrement;
    const float velocityGain;
    bool lfoOn;
    SineRotations lfoSines;
};
} // namespace lum::syn
