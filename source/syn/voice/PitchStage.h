#pragma once

#include "syn/maths/Memo.h"
#include "syn/maths/SineRotations.h"
#include "syn/maths/VectorMath.h"
#include "syn/modulation/ModRoutes.h"
#include "syn/voice/NoteState.h"
#include "syn/voice/Piece.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
// The note's pitch over a piece: the glide to the note, the bend and the wheel's vibrato, as cycles
// per sample of oscillator 1 before its FM and of oscillator 2 after its coarse tuning.
class PitchStage
{
public:
    static constexpr double vibratoHz = 5.5;

    // What the stage works out with a library power, kept while its input holds still.
    struct Memos
    {
        Memo bendRatios, coarseRatios, glideSteps;
    };

    // The vibrato's turn in one sample and in four, fixed by the sample rate.
    struct Turn
    {
        double sine = 0.0, cosine = 1.0, fourSine = 0.0, fourCosine = 1.0;
    };

    [[gnu::always_inline]] PitchStage (NoteState& state, const VoiceParams& params, const ModRoutes& noteRoutes,
                                       Memos& memos, const Turn& turn, double sampleRate, int numSamples) noexcept
        : routes (noteRoutes), rate (sampleRate), currentFreq (state.currentFreq), targetFreq (state.targetFreq)
    {
        const auto glideMs = params.glide * params.glide * 400.0f;
        const auto glideStep = [] (double samples) { return 1.0 - std::exp (-1.0 / samples); };
        glideCoeff = glideMs < 0.1f ? 1.0 : memos.glideSteps (glideMs * 0.001 * rate, glideStep);

        // Nothing below changes within one render call: the synthesiser splits blocks at MIDI events.
        bendRatio = memos.bendRatios (routes.at<ModRoutes::pitchSemitones, double> (0), semitoneRatio);
        coarseRatio = memos.coarseRatios ((int) params.o2coarse, semitoneRatio);

        // The vibrato's pitch is worked out only while it sounds.
        vibratoOn = routes.moves<ModRoutes::vibratoOctaves>();
        if (vibratoOn)
            vibratoSines = SineRotations (state.vibratoPhase * SineRotations::cycleRadians, turn.sine, turn.cosine,
                                          turn.fourSine, turn.fourCosine);
        state.vibratoPhase = std::fmod (state.vibratoPhase + vibratoHz / rate * numSamples, 1.0);
    }

    [[gnu::always_inline]] void run (const Piece& piece) noexcept
    {
        const auto length = piece.length;
        if (currentFreq == targetFreq && ! vibratoOn)
        {
            // A glide that has arrived, without vibrato: one pitch for the whole piece.
            const auto settled = currentFreq * bendRatio / rate;
            std::fill (baseCycles, baseCycles + length, settled);
            std::fill (increments2, increments2 + length, coarseRatio * settled);
            return;
        }

        // The glide's steps while one is under way, then the vibrato's swings and their powers of
        // two, each in a loop of its own. Every oscillator's increment is a multiple of the base's.
        if (currentFreq == targetFreq)
            std::fill (baseCycles, baseCycles + length, currentFreq * bendRatio / rate);
        else
            glide (length);
        // A slow glide's last steps round away to nothing a few hundred units in the last place
        // short of the note: it has arrived, and the pieces after take the settled path.
        if (std::abs (targetFreq - currentFreq) <= targetFreq * glideArrival)
            currentFreq = targetFreq;
        // The swings scale the increments, not the frequencies: a multiply per sample where a
        // division was, which moves an increment by at most a unit in its last place.
        if (vibratoOn)
        {
            double sines[Piece::maxLength];
            auto turning = vibratoSines; // in registers while it turns
            turning.next (sines, length);
            vibratoSines = turning;
            float swings[Piece::maxLength] {};
            for (int i = 0; i < length; ++i)
                swings[i] = routes.at<ModRoutes::vibratoOctaves> (piece.start + i) * (float) sines[i];
            VectorMath::exp2 (swings, piece.roundedLength());
            for (int i = 0; i < length; ++i)
                baseCycles[i] *= swings[i];
        }
        for (int i = 0; i < length; ++i)
            increments2[i] = coarseRatio * baseCycles[i];
    }

    void store (NoteState& state) const noexcept { state.currentFreq = currentFreq; }

    // Of the last piece: oscillator 1's cycles per sample before its FM, oscillator 2's after its tuning.
    double baseCycles[Piece::maxLength], increments2[Piece::maxLength];

private:
    // A glide this close to its note (a millionth of a millionth, 2e-9 cents) has arrived.
    static constexpr double glideArrival = 1.0e-12;

    // The glide steps in a local that no store to the cycles can touch.
    [[gnu::always_inline]] void glide (int length) noexcept
    {
        auto freq = currentFreq;
        for (int i = 0; i < length; ++i)
        {
            freq += (targetFreq - freq) * glideCoeff;
            baseCycles[i] = freq * bendRatio / rate;
        }
        currentFreq = freq;
    }

    static double semitoneRatio (double semitones) noexcept { return std::pow (2.0, semitones / 12.0); }

    const ModRoutes& routes;
    const double rate;
    double currentFreq;
    const double targetFreq;
    double glideCoeff, bendRatio, coarseRatio;
    bool vibratoOn;
    SineRotations vibratoSines;
};
} // namespace lum::syn
