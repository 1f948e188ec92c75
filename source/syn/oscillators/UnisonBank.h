#pragma once

#include "syn/maths/Simd.h"
#include "syn/oscillators/WavetableLanes.h"
#include "syn/oscillators/WavetableOsc.h"

namespace lum::syn
{
// Oscillator 1's unison copies read side by side in SSE2 registers (every x86-64 has them): phases
// two to a register in double precision, cross-fades four to a register, each step the same
// arithmetic as WavetableOsc::next, so the copies sound exactly as they would one after the other.
// It works on the voice's own oscillators between load and store, within one render call.
class UnisonBank
{
public:
    static constexpr int maxCopies = 5;

    // gain scales every copy; left and right are each copy's share of the two channels.
    UnisonBank (const WavetableOsc* copies, int numCopies, const double* detuneRatio, float gain, const float* left,
                const float* right) noexcept;

    using Frames = WavetableLanes::Frames;

    static constexpr int pairs = (maxCopies + 1) / 2;

    // The copies' phases, two to a register. A sample loop takes them out of the bank and gives them
    // back after: in a local of its own they stay in registers, where the bank's, which relevel can
    // reach, would go through memory every sample.
    struct Phases
    {
        __m128d pair[pairs];
    };

    Phases takePhases() const noexcept { return phases; }
    void givePhases (const Phases& stepped) noexcept { phases = stepped; }

    // The next sample of every copy at cycles (per sample) times its detune ratio, all at one morph
    // position, stepping its phase; returns the left and right sums in lanes 0 and 1, added up copy by
    // copy from the first. copies is the number the bank was made with: known when compiled, the
    // loops over them unroll.
    template <int copies>
    [[gnu::always_inline]] __m128 next (Phases& phase, double cycles, const Frames& frames) noexcept;

    // The same for a number of copies known only now, for callers outside a sample loop.
    __m128 next (double cycles, float morph, const WavetableSet& bank) noexcept
    {
        const auto frames = WavetableLanes::framesAt (morph, bank);
        switch (numCopies)
        {
            case 1: return next<1> (phases, cycles, frames);
            case 2: return next<2> (phases, cycles, frames);
            case 3: return next<3> (phases, cycles, frames);
            case 4: return next<4> (phases, cycles, frames);
            default: return next<5> (phases, cycles, frames);
        }
    }

    void store (WavetableOsc* copies) const noexcept;

private:
    // Sets every copy's level for these cycles per sample, and the range of cycles in which none of
    // them changes.
    void relevel (double cycles) noexcept;

    int numCopies;
    double lowestCycles = 1.0, highestCycles = 0.0;
    Phases phases;
    __m128d ratio[pairs];
    __m128i levelOffset[pairs];
    __m128 gain, leftWeight[2], rightWeight[2];
};

template <int copies>
inline __m128 UnisonBank::next (Phases& phase, double cycles, const Frames& frames) noexcept
{
    static_assert (copies >= 1 && copies <= maxCopies);
    constexpr int pairsUsed = (copies + 1) / 2;
    const auto mask = _mm_set1_epi32 (WavetableSet::tableSize - 1);

    // The levels seldom change: a test of the FM-swept cycles against the range in which none of them
    // changes lets the reads start before the increments that choose them are known.
    if (! (cycles >= lowestCycles && cycles <= highestCycles))
        relevel (cycles);

    __m128i index[pairs] {};
    __m128d fraction[pairs] {};

    const auto perSample = _mm_set1_pd (cycles);
    const auto size = _mm_set1_pd ((double) WavetableSet::tableSize);
    for (int p = 0; p < pairsUsed; ++p)
    {
        const auto increment = _mm_mul_pd (ratio[p], perSample);

        // Truncation is the floor: the phase is never negative.
        const auto x = _mm_mul_pd (phase.pair[p], size);
        const auto whole = _mm_cvttpd_epi32 (x);
        fraction[p] = _mm_sub_pd (x, _mm_cvtepi32_pd (whole));
        index[p] = _mm_and_si128 (whole, mask);

        // Only a phase past the end loses its whole part; the rest lose nothing.
        const auto advanced = _mm_add_pd (phase.pair[p], increment);
        const auto wrapped = _mm_cmpge_pd (advanced, _mm_set1_pd (1.0));
        const auto floor = _mm_cvtepi32_pd (_mm_cvttpd_epi32 (advanced));
        phase.pair[p] = _mm_sub_pd (advanced, _mm_and_pd (wrapped, floor));
    }

    auto sum = _mm_setzero_ps();
    for (int q = 0; 4 * q < copies; ++q)
    {
        const auto first = 2 * q;
        const auto second = q == 0 ? 1 : 2;
        const auto frac = _mm_movelh_ps (_mm_cvtpd_ps (fraction[first]), _mm_cvtpd_ps (fraction[second]));
        const auto s = _mm_mul_ps (WavetableLanes::read (frames.first, frames.second, _mm_add_epi32 (levelOffset[first], index[first]),
                                         _mm_add_epi32 (levelOffset[second], index[second]), frac, frames.keep, frames.take),
                                   gain);
        const auto l = _mm_mul_ps (s, leftWeight[q]);
        const auto r = _mm_mul_ps (s, rightWeight[q]);

        // Each copy's left and right shares side by side in lanes 0 and 1, added in copy order.
        const auto low = _mm_unpacklo_ps (l, r);
        const auto high = _mm_unpackhi_ps (l, r);
        const auto count = copies - 4 * q;
        sum = _mm_add_ps (sum, low);
        if (count > 1)
            sum = _mm_add_ps (sum, _mm_movehl_ps (low, low));
        if (count > 2)
            sum = _mm_add_ps (sum, high);
        if (count > 3)
            sum = _mm_add_ps (sum, _mm_movehl_ps (high, high));
    }
    return sum;
}
} // namespace lum::syn
