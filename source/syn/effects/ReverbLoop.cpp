#include "ReverbLoop.h"

#include "syn/maths/Simd.h"

#include <algorithm>
#include <cmath>

namespace lum::syn
{
namespace
{
// Line lengths in milliseconds at size 1: spread over a ratio of three and a half with no two in a
// simple ratio, so their echoes never line up.
constexpr float lineMs[ReverbLoop::numLines] = { 29.9f, 33.1f, 36.7f, 40.3f, 43.9f, 47.9f, 52.1f, 56.3f,
                                                 61.1f, 65.9f, 71.3f, 76.7f, 82.9f, 89.1f, 95.9f, 103.1f };
constexpr int numQuads = ReverbLoop::numLines / 4;

// Orthonormal input and output: a quarter into each line, half of the lines' signed sum out.
constexpr float inputGain = 0.25f, outputGain = 0.5f, mixingGain = 0.25f;

// The Hadamard matrix's steps within a register: [a+b, a-b, c+d, c-d], then [a+c, b+d, a-c, b-d].
__m128 mixPairs (__m128 v) noexcept
{
    const auto evens = _mm_shuffle_ps (v, v, _MM_SHUFFLE (2, 2, 0, 0));
    const auto odds = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 1, 1));
    return _mm_add_ps (evens, _mm_mul_ps (odds, _mm_setr_ps (1.0f, -1.0f, 1.0f, -1.0f)));
}

__m128 mixHalves (__m128 v) noexcept
{
    const auto low = _mm_shuffle_ps (v, v, _MM_SHUFFLE (1, 0, 1, 0));
    const auto high = _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 2, 3, 2));
    return _mm_add_ps (low, _mm_mul_ps (high, _mm_setr_ps (1.0f, 1.0f, -1.0f, -1.0f)));
}
} // namespace

void ReverbLoop::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto samplesPerMs = (float) (sampleRate / 1000.0);
    const auto swaySamples = swayMs * samplesPerMs;
    for (int i = 0; i < numLines; ++i)
    {
        lineSamples[i] = lineMs[i] * samplesPerMs;
        lines[i].prepare ((int) std::ceil (lineSamples[i] + swaySamples) + 4);
        const auto place = 6.2831853f * (float) i / (float) numLines;
        swayCosine[i] = swaySamples * std::cos (place);
        swaySine[i] = swaySamples * std::sin (place);
    }
    reset();
}

void ReverbLoop::reset() noexcept
{
    for (auto& line : lines)
        line.clear();
    std::fill (std::begin (lowPassed), std::end (lowPassed), 0.0f);
    std::fill (std::begin (allPassed), std::end (allPassed), 0.0f);
}

void ReverbLoop::setLoop (float scale, float decaySeconds, float damping, int numSamples, bool atOnce) noexcept
{
    const auto perSample = 1.0f / (float) numSamples;
    const auto decayPerSample = -3.0f / (decaySeconds * (float) sampleRate);
    for (int i = 0; i < numLines; ++i)
    {
        const auto target = std::pow (10.0f, decayPerSample * lineSamples[i] * scale);
        if (atOnce)
            gains[i] = target;
        gainSteps[i] = (target - gains[i]) * perSample;
    }
    const auto targetPole = damping > 0.0f ? std::exp (-6.2831853f * dampingHz / (damping * (float) sampleRate)) : 0.0f;
    if (atOnce)
        pole = targetPole;
    poleStep = (targetPole - pole) * perSample;
}

// Each line's read position: its length at the scale, and sin (sway + place) by the sum of angles, each
// line swaying a sixteenth of a cycle after the last.
void ReverbLoop::readPositions (float* positions, float scale, float cycles) const noexcept
{
    const auto swayS = sineOfCycles (cycles), swayC = sineOfCycles (cycles + 0.25f);
    for (int i = 0; i < numLines; ++i)
        positions[i] = lineSamples[i] * scale + swayS * swayCosine[i] + swayC * swaySine[i];
}

void ReverbLoop::process (const float* intoLeft, const float* intoRight, float* wetLeft, float* wetRight, int numSamples,
                          float startScale, float endScale) noexcept
{
    // The sway moves so little across a piece that its read positions may go in a straight line.
    alignas (16) float from[numLines], to[numLines];
    readPositions (from, startScale, (float) sway.cycles);
    sway.advance ((double) swayHz / sampleRate * numSamples);
    readPositions (to, endScale, (float) sway.cycles);

    __m128 position[numQuads], positionStep[numQuads], gain[numQuads], gainStep[numQuads], low[numQuads], all[numQuads];
    const auto perSample = _mm_set1_ps (1.0f / (float) numSamples);
    for (int q = 0; q < numQuads; ++q)
    {
        position[q] = _mm_load_ps (from + 4 * q);
        positionStep[q] = _mm_mul_ps (_mm_sub_ps (_mm_load_ps (to + 4 * q), position[q]), perSample);
        gain[q] = _mm_load_ps (gains + 4 * q);
        gainStep[q] = _mm_load_ps (gainSteps + 4 * q);
        low[q] = _mm_load_ps (lowPassed + 4 * q);
        all[q] = _mm_load_ps (allPassed + 4 * q);
    }

    const auto half = _mm_set1_ps (0.5f), one = _mm_set1_ps (1.0f);
    for (int i = 0; i < numSamples; ++i)
    {
        // A first-order all-pass reads between samples without taking away highs, so the loop loses
        // only what its gains say: the fraction is kept in 0.5..1.5, where the all-pass settles fast.
        alignas (16) int whole[numLines];
        alignas (16) float fractionGain[numLines], newer[numLines], older[numLines];
        for (int q = 0; q < numQuads; ++q)
        {
            const auto w = _mm_cvttps_epi32 (_mm_sub_ps (position[q], half));
            const auto fraction = _mm_sub_ps (position[q], _mm_cvtepi32_ps (w));
            _mm_store_si128 (reinterpret_cast<__m128i*> (whole + 4 * q), w);
            _mm_store_ps (fractionGain + 4 * q, _mm_div_ps (_mm_sub_ps (one, fraction), _mm_add_ps (one, fraction)));
            position[q] = _mm_add_ps (position[q], positionStep[q]);
        }
        for (int l = 0; l < numLines; ++l)
        {
            newer[l] = lines[l].read (whole[l]);
            older[l] = lines[l].read (whole[l] + 1);
        }

        const auto poleNow = _mm_set1_ps (pole);
        pole += poleStep;
        __m128 out[numQuads];
        auto sum = _mm_setzero_ps();
        for (int q = 0; q < numQuads; ++q)
        {
            const auto a = _mm_load_ps (fractionGain + 4 * q);
            all[q] = _mm_add_ps (_mm_load_ps (older + 4 * q), _mm_mul_ps (a, _mm_sub_ps (_mm_load_ps (newer + 4 * q), all[q])));
            low[q] = _mm_add_ps (all[q], _mm_mul_ps (poleNow, _mm_sub_ps (low[q], all[q])));
            gain[q] = _mm_add_ps (gain[q], gainStep[q]);
            out[q] = _mm_mul_ps (gain[q], low[q]);
            sum = _mm_add_ps (sum, out[q]);
        }

        // Out: the first two bits of a line's number sign it for the left and the right.
        alignas (16) float wet[4];
        _mm_store_ps (wet, mixHalves (mixPairs (sum)));
        wetLeft[i] = outputGain * wet[1];
        wetRight[i] = outputGain * wet[2];

        // In: the next two bits sign it for the left and the right.
        const auto both = inputGain * (intoLeft[i] + intoRight[i]), apart = inputGain * (intoLeft[i] - intoRight[i]);
        const __m128 into[numQuads] = { _mm_set1_ps (both), _mm_set1_ps (-apart), _mm_set1_ps (apart), _mm_set1_ps (-both) };

        for (auto& o : out)
            o = mixHalves (mixPairs (o));
        const auto scaled = _mm_set1_ps (mixingGain);
        const __m128 eights[numQuads] = { _mm_add_ps (out[0], out[1]), _mm_sub_ps (out[0], out[1]),
                                          _mm_add_ps (out[2], out[3]), _mm_sub_ps (out[2], out[3]) };
        alignas (16) float written[numLines];
        _mm_store_ps (written, _mm_add_ps (into[0], _mm_mul_ps (scaled, _mm_add_ps (eights[0], eights[2]))));
        _mm_store_ps (written + 4, _mm_add_ps (into[1], _mm_mul_ps (scaled, _mm_add_ps (eights[1], eights[3]))));
        _mm_store_ps (written + 8, _mm_add_ps (into[2], _mm_mul_ps (scaled, _mm_sub_ps (eights[0], eights[2]))));
        _mm_store_ps (written + 12, _mm_add_ps (into[3], _mm_mul_ps (scaled, _mm_sub_ps (eights[1], eights[3]))));
        for (int l = 0; l < numLines; ++l)
            lines[l].write (written[l]);
    }

    for (int q = 0; q < numQuads; ++q)
    {
        _mm_store_ps (gains + 4 * q, gain[q]);
        _mm_store_ps (lowPassed + 4 * q, low[q]);
        _mm_store_ps (allPassed + 4 * q, all[q]);
    }
}
} // namespace lum::syn
