#pragma once

#include "syn/maths/Memo.h"
#include "syn/maths/Simd.h"
#include "syn/maths/VectorMath.h"
#include "syn/oscillators/UnisonBank.h"
#include "syn/oscillators/WavetableLanes.h"
#include "syn/voice/NoteState.h"
#include "syn/voice/Piece.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace lum::syn
{
// Both oscillators over a piece: oscillator 2's reads and their FM of oscillator 1, and oscillator
// 1's unison copies, each sample's copies and oscillator 2's share handed to whoever plays them as a
// left and right pair.
class OscillatorStage
{
public:
    static constexpr int maxUnison = NoteState::maxUnison;

    // Each copy's detune ratio, kept while the detune holds still.
    struct Memos
    {
        Memo detuneRatios[maxUnison];
    };

    [[gnu::always_inline]] OscillatorStage (const NoteState& state, const VoiceParams& params, Memos& memos) noexcept
        : numUnison (juce::jlimit (1, maxUnison, (int) params.unison)),
          unisonGain (1.0f / std::sqrt ((float) numUnison)),
          morph1 (params.morph1),
          lfoToMorph (params.lfo2morph),
          fmDepth (params.fm),
          o2Level (params.o2level),
          morph2Position (juce::jlimit (0.0f, 1.0f, params.morph2) * 3.0f),
          morph1Position (juce::jlimit (0.0f, 1.0f, morph1) * 3.0f),
          lfoMovesMorph (lfoToMorph != 0.0f),
          // Of five copies the bank reads four side by side, and the fifth goes a run at a time like
          // oscillator 2, four samples to a register, where alone in the bank's second register it
          // would leave three lanes idle; unless the LFO moves the morph, which the runs hold still.
          fifthApart (numUnison == 5 && ! lfoMovesMorph),
          spread (spreadOf (params, numUnison, memos)),
          unison (state.osc1, fifthApart ? 4 : numUnison, spread.detuneRatio, unisonGain, spread.left, spread.right),
          phase2 (state.osc2.phase),
          phase5 (state.osc1[4].phase),
          bank (WavetableSet::instance())
    {
        frames[0] = WavetableLanes::framesAt (morph1Position, bank);
    }

    // Hands loop a step (i) that moves oscillator 2's phase one sample on at increments[i], for a
    // loop that steps it alongside other chains: the phase steps in a local, in a register.
    template <typename Loop>
    [[gnu::always_inline]] void stepPhase2 (const double* increments, Loop&& loop) noexcept
    {
        auto phase = phase2;
        loop ([&] (int i) __attribute__ ((always_inline))
              {
                  phases2[i] = phase;
                  phase = WavetableOsc::advanced (phase, increments[i]);
              });
        phase2 = phase;
    }

    // Everything of the piece but the copies read side by side, from the phases stepped alongside,
    // the pitch's increments and the LFO's sine.
    [[gnu::always_inline]] void run (const Piece& piece, const double* baseCycles, const double* increments2,
                                     const double* lfos) noexcept
    {
        const auto length = piece.length;
        float s2s[Piece::maxLength];
        WavetableLanes::readRun (phases2, increments2, morph2Position, s2s, length, bank);

        // Full FM swings oscillator 1 by plus or minus 0.8 octave.
        if (fmDepth != 0.0f)
        {
            float swings[Piece::maxLength] {};
            for (int i = 0; i < length; ++i)
                swings[i] = s2s[i] * fmDepth * 0.8f;
            VectorMath::exp2 (swings, piece.roundedLength());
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

        if (fifthApart)
            runFifth (length);
    }

    // Hands play a function of the sample that gives that sample's oscillators as a left and right
    // pair, made for the number of copies the bank reads, and the bank's phases stay in registers
    // while play runs.
    template <typename Play>
    [[gnu::always_inline]] void play (Play&& playPiece) noexcept
    {
        switch (fifthApart ? 4 : numUnison)
        {
            case 1: playWith<1> (playPiece); break;
            case 2: playWith<2> (playPiece); break;
            case 3: playWith<3> (playPiece); break;
            case 4: playWith<4> (playPiece); break;
            default: playWith<5> (playPiece); break;
        }
    }

    void store (NoteState& state) const noexcept
    {
        unison.store (state.osc1);
        if (fifthApart)
            state.osc1[4].phase = phase5;
        state.osc2.phase = phase2;
    }

private:
    // Each copy's detune and its share of the two channels.
    struct Spread
    {
        double detuneRatio[maxUnison];
        float left[maxUnison], right[maxUnison];
    };

    static Spread spreadOf (const VoiceParams& params, int numUnison, Memos& memos) noexcept
    {
        const bool stacked = (int) params.unison >= 2;
        const auto detuneCents = 40.0f * params.detune;
        Spread result {};
        for (int j = 0; j < numUnison; ++j)
        {
            const auto position = stacked ? 2.0f * (float) j / (float) (numUnison - 1) - 1.0f : 0.0f;
            result.detuneRatio[j] = memos.detuneRatios[j] (detuneCents * position / 1200.0,
                                                           [] (double octaves) { return std::pow (2.0, octaves); });
            const auto pan = position * params.spread;
            result.left[j] = 0.5f - 0.5f * pan;
            result.right[j] = 0.5f + 0.5f * pan;
        }
        return result;
    }

    // The fifth copy's run, as the bank would read it: its left and right share of each sample.
    [[gnu::always_inline]] void runFifth (int length) noexcept
    {
        double steps[Piece::maxLength], phases5[Piece::maxLength];
        for (int i = 0; i < length; ++i)
        {
            steps[i] = spread.detuneRatio[4] * cycles[i];
            phases5[i] = phase5;
            phase5 = WavetableOsc::advanced (phase5, steps[i]);
        }
        float reads[Piece::maxLength];
        WavetableLanes::readRun (phases5, steps, morph1Position, reads, length, bank);
        for (int i = 0; i < length; ++i)
        {
            const auto shared = reads[i] * unisonGain;
            fifth[2 * i] = shared * spread.left[4];
            fifth[2 * i + 1] = shared * spread.right[4];
        }
    }

    // The fifth copy, if apart, comes last, as it would in the bank.
    template <int copies, typename Play>
    [[gnu::always_inline]] void playWith (Play& playPiece) noexcept
    {
        auto phases = unison.takePhases();
        const auto frameStep = lfoMovesMorph ? 1 : 0;
        const auto withFifth = fifthApart;
        playPiece ([&] (int i) __attribute__ ((always_inline))
                   {
                       auto sums = unison.template next<copies> (phases, cycles[i], frames[i * frameStep]);
                       if constexpr (copies == 4)
                           if (withFifth)
                               sums = _mm_add_ps (sums, _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (fifth + 2 * i)));
                       return _mm_add_ps (_mm_set1_ps (o2s[i]), sums);
                   });
        unison.givePhases (phases);
    }

    const int numUnison;
    const float unisonGain, morph1, lfoToMorph, fmDepth, o2Level, morph2Position, morph1Position;
    const bool lfoMovesMorph, fifthApart;
    const Spread spread;
    UnisonBank unison;
    double phase2, phase5;
    const WavetableSet& bank;

    double phases2[Piece::maxLength], cycles[Piece::maxLength];
    float o2s[Piece::maxLength];
    UnisonBank::Frames frames[Piece::maxLength];
    alignas (16) float fifth[2 * Piece::maxLength];
};
} // namespace lum::syn
