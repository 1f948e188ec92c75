#pragma once

#include "syn/effects/DelayLine.h"
#include "syn/effects/Lfo.h"

namespace lum::syn
{
// The reverb's feedback network: sixteen lines of unrelated lengths mixed through a Hadamard matrix,
// four lines to an SSE register. Each line's gain makes the sound fall by 60 dB in the decay time
// whatever its length; a low-pass in the loop (damping) takes the highs away sooner. The lines'
// lengths sway slowly, each out of step with the others, so no mode rings.
class ReverbLoop
{
public:
    static constexpr int numLines = 16;
    static constexpr float swayHz = 0.6f, swayMs = 0.25f;
    static constexpr float dampingHz = 1500.0f; // the low-pass cutoff at damping 1; at damping d, this over d
    static constexpr float minScale = 0.2f;     // the lines' lengths at size 0, as a share of size 1's

    void prepare (double sampleRate);
    void reset() noexcept;

    // Gains for the decay time from the lines' lengths at this scale, and the damping's pole, each
    // reached by the end of the next numSamples in even steps: a jump in the loop's gain would click.
    void setLoop (float scale, float decaySeconds, float damping, int numSamples, bool atOnce) noexcept;

    // Runs a piece of at most maxPiece samples; the lines' lengths go from one scale to the other in a
    // straight line across it.
    static constexpr int maxPiece = 32;
    void process (const float* intoLeft, const float* intoRight, float* wetLeft, float* wetRight, int numSamples,
                  float startScale, float endScale) noexcept;

private:
    void readPositions (float* positions, float scale, float cycles) const noexcept;

    double sampleRate = 48000.0;
    DelayLine lines[numLines];
    LfoPhase sway;
    alignas (16) float lineSamples[numLines] {};                  // each line's length at size 1
    alignas (16) float swayCosine[numLines] {}, swaySine[numLines] {}; // each line's place in the sway's cycle
    alignas (16) float gains[numLines] {}, gainSteps[numLines] {};
    alignas (16) float lowPassed[numLines] {}, allPassed[numLines] {};
    float pole = 0.0f, poleStep = 0.0f;
};
} // namespace lum::syn
