/*
 * Four-times up and down sampling through six cascaded sections in transposed direct form II, run
 * in double precision with one channel per SSE2 lane. Each call loads the states into a Lanes
 * object and runs every high-rate sample through all six sections. It then stores the states back,
 * so consecutive blocks carry on without a seam. settle compares every state with a tiny threshold
 * and zeroes the filter once all of them are below it.
 */
#include "Oversampler.h"
#include "syn/maths/Simd.h"

#include <cmath>
#include <iterator>

namespace lum::syn
{
namespace
{
struct Section
{
    double b0, b1, b2, a1, a2;
};

// Elliptic low-pass of order 12 at the high rate: 0.02 dB ripple, 80 dB stop band, edge at 0.2 of
// its Nyquist (scipy.signal.ellip (12, 0.02, 80, 0.2, output='sos')), the gain centred on the ripple.
constexpr Section sections[] = {
    { 0.0004084816195557938, 0.00044895172990794594, 0.0004084816195557938, -1.4999715759008032, 0.5751507392986468 },
    { 1, -0.75199742114028689, 0.99999999999999978, -1.5199590169605415, 0.67352644767549386 },
    { 1, -1.2835974047943677, 1, -1.5453427450017156, 0.79620500209912093 },
    { 1, -1.4568237993719557, 1, -1.5660119799052699, 0.8899814497832732 },
    { 1, -1.5227462596616514, 1, -1.5818220998569283, 0.94851727517719808 },
    { 1, -1.5463436926252403, 1, -1.5977962939551362, 0.98510118567476601 },
};

// Far below anything a float output can carry.
constexpr double inaudible = 1.0e-20;

constexpr int sectionCount = (int) std::size (sections);

// One or two channels' low-pass memories in the two lanes; one channel alone runs in both lanes
// and keeps the first.
struct Lanes
{
    Lanes (const double* s1First, const double* s2First, const double* s1Second, const double* s2Second) noexcept
    {
        for (int i = 0; i < sectionCount; ++i)
        {
            s1[i] = _mm_setr_pd (s1First[i], s1Second[i]);
            s2[i] = _mm_setr_pd (s2First[i], s2Second[i]);
        }
    }

    void store (double* s1First, double* s2First, double* s1Second, double* s2Second) const noexcept
    {
        for (int i = 0; i < sectionCount; ++i)
        {
            _mm_storel_pd (s1First + i, s1[i]);
            _mm_storel_pd (s2First + i, s2[i]);
            // With no second channel the high lane, which only repeats the first, is dropped.
            if (s1Second != nullptr)
            {
                _mm_storeh_pd (s1Second + i, s1[i]);
                _mm_storeh_pd (s2Second + i, s2[i]);
            }
        }
    }

    __m128d process (__m128d x) noexcept
    {
        for (int i = 0; i < sectionCount; ++i)
        {
            const auto& c = sections[i];
            // The same recurrence as Biquad::process, worked in both lanes at once.
            const auto y = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (c.b0), x), s1[i]);
            s1[i] = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (_mm_set1_pd (c.b1), x), _mm_mul_pd (_mm_set1_pd (c.a1), y)), s2[i]);
            s2[i] = _mm_sub_pd (_mm_mul_pd (_mm_set1_pd (c.b2), x), _mm_mul_pd (_mm_set1_pd (c.a2), y));
            // Each section's output is the next section's input.
            x = y;
        }
        return x;
    }

    __m128d s1[sectionCount], s2[sectionCount];
};

// Each lane rounded to float; the second lane only where it has a channel.
void write (__m128d y, float* const out[2], int at) noexcept
{
    // Both lanes are rounded together, and the shuffle moves the second into the low slot for
    // extraction.
    const auto both = _mm_cvtpd_ps (y);
    out[0][at] = _mm_cvtss_f32 (both);
    if (out[1] != nullptr)
        out[1][at] = _mm_cvtss_f32 (_mm_shuffle_ps (both, both, 1));
}
} // namespace

bool Oversampler::Lowpass::settle() noexcept
{
    // Any state above the threshold keeps the filter running. Only when all twelve are below it is
    // the filter zeroed.
    for (int i = 0; i < numSections; ++i)
        if (std::abs (s1[i]) > inaudible || std::abs (s2[i]) > inaudible)
            return false;

    *this = {};
    return true;
}

void Oversampler::reset() noexcept
{
    upFilter = {};
    downFilter = {};
}

bool Oversampler::settle() noexcept
{
    const auto upSettled = upFilter.settle();
    // The down filter's settle runs first in the expression and the up filter's result was taken
    // beforehand, so the && never skips clearing either filter.
    return downFilter.settle() && upSettled;
}

void Oversampler::up (const float* in, float* out, int numSamples) noexcept
{
    // The one input fills both lanes, so the second lane carries real samples; its result is never
    // written.
    const float* const ins[2] = { in, in };
    float* const outs[2] = { out, nullptr };
    up (upFilter, nullptr, ins, outs, numSamples);
}

void Oversampler::down (const float* in, float* out, int numSamples) noexcept
{
    const float* const ins[2] = { in, in };
    float* const outs[2] = { out, nullptr };
    down (downFilter, nullptr, ins, outs, numSamples);
}

void Oversampler::up (Oversampler& first, Oversampler& second, const float* const in[2], float* const out[2],
                      int numSamples) noexcept
{
    up (first.upFilter, &second.upFilter, in, out, numSamples);
}

void Oversampler::down (Oversampler& first, Oversampler& second, const float* const in[2], float* const out[2],
                        int numSamples) noexcept
{
    down (first.downFilter, &second.downFilter, in, out, numSamples);
}

// Each input sample is followed by factor - 1 zeros; the gain of factor keeps the level.
void Oversampler::up (Lowpass& first, Lowpass* second, const float* const in[2], float* const out[2],
                      int numSamples) noexcept
{
    // With no second filter, the first's states load both lanes, but only the low lane is stored
    // back.
    auto& other = second != nullptr ? *second : first;
    Lanes lanes (first.s1, first.s2, other.s1, other.s2);
    // Zero stuffing leaves a quarter of the level, and the gain of 4 restores it: a steady 1
    // becomes 4, 0, 0, 0, whose low-passed average is 1.
    const auto gain = _mm_set1_pd ((double) factor);
    for (int i = 0, at = 0; i < numSamples; ++i)
    {
        write (lanes.process (_mm_mul_pd (_mm_setr_pd ((double) in[0][i], (double) in[1][i]), gain)), out, at++);
        for (int k = 1; k < factor; ++k)
            write (lanes.process (_mm_setzero_pd()), out, at++);
    }
    lanes.store (first.s1, first.s2, second != nullptr ? second->s1 : nullptr, second != nullptr ? second->s2 : nullptr);
}

void Oversampler::down (Lowpass& first, Lowpass* second, const float* const in[2], float* const out[2],
                        int numSamples) noexcept
{
    auto& other = second != nullptr ? *second : first;
    Lanes lanes (first.s1, first.s2, other.s1, other.s2);
    for (int i = 0, at = 0; i < numSamples; ++i)
    {
        // Only the first of each four high-rate outputs is kept. The other three inputs still go
        // through the filter to keep its state right, and at advances four for every output
        // sample.
        write (lanes.process (_mm_setr_pd ((double) in[0][at], (double) in[1][at])), out, i);
        ++at;
        for (int k = 1; k < factor; ++k, ++at)
            lanes.process (_mm_setr_pd ((double) in[0][at], (double) in[1][at]));
    }
    lanes.store (first.s1, first.s2, second != nullptr ? second->s1 : nullptr, second != nullptr ? second->s2 : nullptr);
}
} // namespace lum::syn
