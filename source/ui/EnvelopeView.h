#pragma once

#include "BandPanel.h"

namespace lum::ui
{
// The amplitude and filter envelopes on one time axis: attack, decay, a stretch of sustain, release.
// The filter curve is scaled by the envelope amount and hangs from the top when the amount is negative.
class EnvelopeView : public BandPanel
{
public:
    struct Stages
    {
        float attack = 0.01f, decay = 0.1f, sustain = 1.0f, release = 0.1f; // seconds, level 0 to 1

        bool operator== (const Stages& o) const noexcept
        {
            return attack == o.attack && decay == o.decay && sustain == o.sustain && release == o.release;
        }
    };

    struct Input
    {
        Stages amp, filter;
        float amount = 0.0f; // the filter envelope's depth, -1 to 1

        bool operator== (const Input& o) const noexcept { return amp == o.amp && filter == o.filter && amount == o.amount; }
        bool operator!= (const Input& o) const noexcept { return ! (*this == o); }
    };

    EnvelopeView();

    // Repaints only when the input differs from the one shown; returns whether it did.
    bool setInput (const Input& newInput);

    // The length of the time axis, in seconds, and when both envelopes are released.
    double axisSeconds() const;
    double noteOffSeconds() const;

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;
    juce::Path shape (juce::Rectangle<float> area, const Stages& stages, float depth) const;

    Input input;
};
} // namespace lum::ui
