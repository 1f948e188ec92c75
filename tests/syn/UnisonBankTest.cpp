#include "syn/oscillators/UnisonBank.h"
#include "syn/oscillators/WavetableLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using lum::syn::UnisonBank;
using lum::syn::WavetableLanes;
using lum::syn::WavetableOsc;
using lum::syn::WavetableSet;

namespace
{
// The copies' sum the plain way: one oscillator after the other, the left and right shares added up
// from the first copy.
struct PlainCopies
{
    WavetableOsc osc[UnisonBank::maxCopies];

    std::pair<float, float> next (int numCopies, const double* ratio, float gain, const float* left, const float* right,
                                  double cycles, float morph)
    {
        float sumL = 0.0f, sumR = 0.0f;
        for (int j = 0; j < numCopies; ++j)
        {
            osc[j].morph = morph;
            osc[j].increment = ratio[j] * cycles;
            const auto s = osc[j].next() * gain;
            sumL += s * left[j];
            sumR += s * right[j];
        }
        return { sumL, sumR };
    }
};

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
} // namespace

// The side-by-side copies must read exactly what the oscillators read one by one, bit for bit, while
// the FM sweeps their increments across every change of table level (and exactly onto the edges,
// where a copy could pick the wrong level) and the phases pass the end of the table.
TEST (UnisonBank, EveryCopyReadsExactlyWhatItsOscillatorReads)
{
    const double ratio[] { 0.9885, 0.9942, 1.0, 1.0058, 1.0116 };
    const float left[] { 0.95f, 0.7f, 0.5f, 0.3f, 0.05f };
    const float right[] { 0.05f, 0.3f, 0.5f, 0.7f, 0.95f };
    const auto& bank = WavetableSet::instance();

    for (int numCopies = 1; numCopies <= UnisonBank::maxCopies; ++numCopies)
    {
        PlainCopies plain;
        for (int j = 0; j < numCopies; ++j)
            plain.osc[j].phase = 0.999 - 0.13 * j;
        UnisonBank lanes (plain.osc, numCopies, ratio, 0.6f, left, right);

        int mismatches = 0;
        for (int n = 0; n < 20000; ++n)
        {
            // Nine octaves of sweep across the level edges, and every few samples a step onto an edge and
            // then just across it, where a copy could keep a level it has left.
            const auto sweep = std::exp2 (-11.0 + 9.0 * (0.5 + 0.5 * std::sin (n * 0.0021)));
            const auto edge = std::ldexp (1.0, -9 + (n / 7) % 8) / ratio[(n / 7) % numCopies];
            const double nearEdge[] { edge * (1.0 - 1.0e-12), edge, edge * (1.0 + 1.0e-12) };
            const auto cycles = n % 7 < 3 ? nearEdge[n % 7] : sweep;
            const auto morph = (float) (n % 301) / 100.0f;

            alignas (16) float got[4];
            _mm_store_ps (got, lanes.next (cycles, morph, bank));
            const auto expected = plain.next (numCopies, ratio, 0.6f, left, right, cycles, morph);
            if (! sameBits (got[0], expected.first) || ! sameBits (got[1], expected.second))
                ++mismatches;
        }
        EXPECT_EQ (mismatches, 0) << numCopies << " copies";

        WavetableOsc stored[UnisonBank::maxCopies];
        lanes.store (stored);
        for (int j = 0; j < numCopies; ++j)
            EXPECT_EQ (stored[j].phase, plain.osc[j].phase) << numCopies << " copies, copy " << j;
    }
}

// Oscillator 2 a run at a time, its phases stepped one by one and read four samples to a register:
// the same phases and reads as one sample after the other, at increments across every level and onto
// each edge, in runs of any length.
TEST (WavetableLanes, ARunReadsWhatTheOscillatorReadsOneByOne)
{
    const auto& bank = WavetableSet::instance();
    for (const auto morph : { 0.0f, 0.4f, 1.0f, 2.5f, 3.0f })
    {
        WavetableOsc plain;
        plain.phase = 0.9993;
        plain.morph = morph;
        auto phase = plain.phase;

        int mismatches = 0, n = 0;
        for (const auto length : { 64, 61, 1, 3, 64, 30 })
        {
            double increments[WavetableLanes::maxRun];
            float got[WavetableLanes::maxRun];
            for (int i = 0; i < length; ++i, ++n)
                increments[i] = n % 5 == 0 ? std::ldexp (1.0, -9 + n % 9) : std::exp2 (-12.0 + 11.0 * n / 223.0);
            double phases[WavetableLanes::maxRun];
            for (int i = 0; i < length; ++i)
            {
                phases[i] = phase;
                phase = WavetableOsc::advanced (phase, increments[i]);
            }
            WavetableLanes::readRun (phases, increments, morph, got, length, bank);

            for (int i = 0; i < length; ++i)
            {
                plain.increment = increments[i];
                mismatches += sameBits (got[i], plain.next (bank)) ? 0 : 1;
            }
            EXPECT_EQ (phase, plain.phase) << "morph " << morph;
        }
        EXPECT_EQ (mismatches, 0) << "morph " << morph;
    }
}
