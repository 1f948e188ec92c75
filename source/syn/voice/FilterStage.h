#pragma once

#include "syn/filters/SvfPair.h"
#include "syn/maths/Simd.h"
#include "syn/maths/VectorMath.h"
#include "syn/modulation/ModRoutes.h"
#include "syn/voice/NoteState.h"
#include "syn/voice/Piece.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
// The two channels' filters over a piece, their cutoff following the filter envelope, the LFO and
// the routes to it at every 16th sample of the note. A piece whose patch moved the cutoff or the
// resonance travels from its first such sample to its coefficients sample by sample: the patch glides
// across a large host block in pieces, and a step at each would click in the resonance.
class FilterStage
{
public:
    [[gnu::always_inline]] FilterStage (NoteState& noteState, const VoiceParams& params) noexcept
        : state (noteState),
          filters (noteState.filterL, noteState.filterR),
          coeffCounter (noteState.coeffCounter),
          mode (params.fmode),
          cutoff (params.cutoff),
          damping (Svf::dampingFor (params.reso)),
          envAmount (params.envamt),
          lfoToCut (params.lfo2cut)
    {
    }

    // The tangent lives in the coefficients, so they follow the modulation every 16 samples. The
    // same inputs give the same coefficients: a cutoff that holds still costs no power of two and no
    // tangent, and one that moves has the piece's powers of two and tangents worked out together.
    [[gnu::always_inline]] void schedule (const Piece& piece, const float* filterLevels, const double* lfos,
                                          const ModRoutes& routes) noexcept
    {
        const auto last = state.filterInputs;
        const auto lastTangent = state.filterL.g, lastDamping = state.filterL.k;
        // The count steps in a local that no store to the stage can reach.
        int count = 0;
        float octaves[maxCoefficients] {};
        auto moved = false;
        for (int i = (period - coeffCounter) & (period - 1); i < piece.length; i += period)
        {
            const auto shift = routes.add<ModRoutes::cutoffOctaves> (5.0f * filterLevels[i] * envAmount + 4.0f * (float) lfos[i] * lfoToCut,
                                                                     piece.start + i);
            moved = moved || ! (NoteState::FilterInputs { shift, cutoff, damping } == state.filterInputs);
            octaves[count] = shift;
            coefficientsAt[count++] = i;
        }
        numCoefficients = count;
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
        coeffCounter = (coeffCounter + piece.length) & (period - 1);

        // Only a patch that moved ramps: a note's first coefficients, with none before them, apply at once.
        ramps = numCoefficients > 0 && ! std::isnan (last.cutoff) && (last.cutoff != cutoff || last.damping != damping);
        if (ramps)
        {
            rampRatio = lastTangent / coefficients[0].g;
            rampDamping = lastDamping;
        }
    }

    // Filters length samples of input (i), a left and right pair in lanes 0 and 1, into filtered,
    // taking the scheduled coefficients where they fall. The filters' states step in a local of the
    // loop's own: the stage's, which the tangents' call can reach, would go through memory every sample.
    template <typename Input>
    [[gnu::always_inline]] void run (int length, Input&& input, float* filtered) noexcept
    {
        if (ramps)
        {
            runRamp (length, input, filtered);
            return;
        }
        auto pair = filters;
        const auto filterMode = mode;
        for (int c = 0, i = 0; i < length; ++c)
        {
            const auto end = c < numCoefficients ? coefficientsAt[c] : length;
            for (; i < end; ++i)
                _mm_storel_pi (reinterpret_cast<__m64*> (filtered + 2 * i), pair.processMode (input (i), filterMode));
            if (c < numCoefficients)
                pair.follow (coefficients[c]);
        }
        filters = pair;
    }

    // A mono output leaves the right filter's state as it was.
    void store (bool stereo) const noexcept
    {
        filters.store (state.filterL, stereo ? &state.filterR : nullptr);
        state.filterR.copyCoefficients (state.filterL);
        state.coeffCounter = coeffCounter;
    }

private:
    static constexpr int period = 16; // samples

    // Until the first scheduled sample the last coefficients hold, as in any piece; from there the
    // tangent is off by a ratio and the damping by a difference, both fading to nothing at the piece's
    // last sample, which takes the scheduled coefficients to the bit. The ratio keeps the tangent above
    // zero under any modulation.
    template <typename Input>
    [[gnu::always_inline]] void runRamp (int length, Input& input, float* filtered) noexcept
    {
        auto pair = filters;
        const auto filterMode = mode;
        const auto perSample = 1.0f / (float) (length - coefficientsAt[0]);
        auto tangent = 0.0f;
        for (int c = 0, i = 0; i < length; ++i)
        {
            if (c < numCoefficients && coefficientsAt[c] == i)
                tangent = coefficients[c++].g;
            if (c > 0)
            {
                const auto left = (float) (length - 1 - i) * perSample;
                Svf step;
                step.setFromTangent (tangent * (1.0f + (rampRatio - 1.0f) * left), damping + (rampDamping - damping) * left);
                pair.follow (step);
            }
            _mm_storel_pi (reinterpret_cast<__m64*> (filtered + 2 * i), pair.processMode (input (i), filterMode));
        }
        filters = pair;
    }

    static constexpr int maxCoefficients = Piece::maxLength / period;

    NoteState& state;
    SvfPair filters;
    int coeffCounter;
    const FilterMode mode;
    const float cutoff, damping, envAmount, lfoToCut;
    Svf coefficients[maxCoefficients];
    int coefficientsAt[maxCoefficients];
    int numCoefficients = 0;
    bool ramps = false;
    float rampRatio = 1.0f, rampDamping = 0.0f;
};
} // namespace lum::syn
