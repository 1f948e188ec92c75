#pragma once

namespace lum::syn
{
// The filter's responses, in the order of the filter mode parameter's choices.
enum class FilterMode { lowPass, bandPass, highPass };

// Two-pole state-variable filter integrated with the trapezoidal rule (zero-delay feedback), so it
// stays stable and in tune when its cutoff moves. Low-pass, band-pass and high-pass share one state.
struct Svf
{
    struct Output
    {
        float bp, lp;
    };

    double sampleRate = 44100.0;
    float g = 0.0f, k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, ic1eq = 0.0f, ic2eq = 0.0f;

    // Damping k is 1 / Q. Holds the cutoff between 20 Hz and just under half the sample rate, where
    // the tangent would blow up.
    void setCoefficients (float cutoffHz, float damping) noexcept;

    // The same for count filters at one sample rate, each from its own cutoff: their tangents are
    // worked out together, each exactly as setCoefficients works it out alone.
    static void setCoefficients (Svf* filters, const float* cutoffHz, int count, float damping) noexcept;

    // The damping a resonance setting from 0 to 1 gives: a gentle 0.5 Q up to a sharp peak of 24.5.
    static float dampingFor (float resonance) noexcept { return 1.0f / (24.0f * resonance * resonance + 0.5f); }

    // Steady-state gain of the current coefficients at a frequency, for the same modes as processMode:
    // the trapezoidal filter is the bilinear image of 1 / (s^2 + k s + 1) with s scaled by 1 / g.
    float magnitudeAt (double hz, FilterMode mode) const noexcept;

    // The coefficients of a filter at the same sample rate: a stereo pair pays for one tangent.
    void copyCoefficients (const Svf& other) noexcept
    {
        g = other.g;
        k = other.k;
        a1 = other.a1;
        a2 = other.a2;
        a3 = other.a3;
    }

    Output process (float x) noexcept
    {
        const auto t = x - ic2eq;
        const auto bp = a1 * ic1eq + a2 * t;
        const auto lp = (ic1eq * a2 + ic2eq) + a3 * t;
        ic1eq = 2.0f * bp - ic1eq;
        ic2eq = 2.0f * lp - ic2eq;
        return { bp, lp };
    }

    float processMode (float x, FilterMode mode) noexcept
    {
        const auto out = process (x);

        switch (mode)
        {
            case FilterMode::bandPass: return out.bp;
            case FilterMode::highPass: return (x - out.bp * k) - out.lp;
            case FilterMode::lowPass: break;
        }
        return out.lp;
    }

    void reset() noexcept { ic1eq = ic2eq = 0.0f; }

    // The coefficients of a tangent and a damping: a filter whose cutoff travels sample by sample
    // takes its steps here, and lands on exactly what setCoefficients gives for the same pair.
    void setFromTangent (float tangent, float damping) noexcept
    {
        g = tangent;
        k = damping;
        a1 = 1.0f / ((k + g) * g + 1.0f);
        a2 = a1 * g;
        a3 = a2 * g;
    }

private:
    // The angle whose tangent is g: pi times the cutoff, held in range, over the sample rate.
    double angleOf (float cutoffHz) const noexcept;
};
} // namespace lum::syn
