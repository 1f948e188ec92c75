#include "UnisonBank.h"

namespace lum::syn
{
UnisonBank::UnisonBank (const WavetableOsc* copies, int count, const double* detuneRatio, float copyGain,
                        const float* left, const float* right) noexcept
    : numCopies (count), pairsUsed ((count + 1) / 2)
{
    alignas (16) double phases[pairs * 2] {}, ratios[pairs * 2] {};
    alignas (16) float lefts[8] {}, rights[8] {};
    for (int j = 0; j < numCopies; ++j)
    {
        phases[j] = copies[j].phase;
        ratios[j] = detuneRatio[j];
        lefts[j] = left[j];
        rights[j] = right[j];
    }

    for (int p = 0; p < pairs; ++p)
    {
        phase[p] = _mm_load_pd (phases + 2 * p);
        ratio[p] = _mm_load_pd (ratios + 2 * p);
        levelOffset[p] = _mm_setzero_si128();
    }

    gain = _mm_set1_ps (copyGain);
    for (int q = 0; q < 2; ++q)
    {
        leftWeight[q] = _mm_load_ps (lefts + 4 * q);
        rightWeight[q] = _mm_load_ps (rights + 4 * q);
    }
}

void UnisonBank::store (WavetableOsc* copies) const noexcept
{
    alignas (16) double phases[pairs * 2];
    for (int p = 0; p < pairs; ++p)
        _mm_store_pd (phases + 2 * p, phase[p]);
    for (int j = 0; j < numCopies; ++j)
        copies[j].phase = phases[j];
}
} // namespace lum::syn
