#pragma once

#include "BandPanel.h"

namespace lum::ui
{
// One cycle of an oscillator at its morph position, read from the bank the voices play, with faint
// copies for the unison voices when there are more than one.
class OscillatorView : public BandPanel
{
public:
    struct Input
    {
        float morph = 0.0f;  // 0 to 1 across sine, triangle, sawtooth and square
        int unison = 1;      // voices stacked on the oscillator
        float detune = 0.0f; // 0 to 1, the unison voices' spread in pitch

        bool operator== (const Input& other) const noexcept
        {
            return morph == other.morph && unison == other.unison && detune == other.detune;
        }
        bool operator!= (const Input& other) const noexcept { return ! (*this == other); }
    };

    explicit OscillatorView (const juce::String& captionText);

    // Repaints only when the input differs from the one shown; returns whether it did.
    bool setInput (const Input& newInput);
    const Input& getInput() const noexcept { return input; }

    // Vertical pixels per unit of the waveform, about the plot's centre line.
    float unitHeight() const;

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;
    juce::Path cycle (juce::Rectangle<float> area, double cycles, double startPhase) const;

    Input input;
};
} // namespace lum::ui
