#pragma once

#include "BandPanel.h"
#include "syn/filters/Svf.h"

namespace lum::ui
{
// The filter's magnitude response on a log-frequency axis from 20 Hz to 20 kHz, computed from the
// filter the voices run, with the cutoff marked.
class FilterView : public BandPanel
{
public:
    struct Input
    {
        lum::syn::FilterMode mode = lum::syn::FilterMode::lowPass;
        float cutoff = 1000.0f;    // Hz
        float resonance = 0.0f;    // 0 to 1
        double sampleRate = 48000.0;

        bool operator== (const Input& other) const noexcept
        {
            return mode == other.mode && cutoff == other.cutoff && resonance == other.resonance
                && sampleRate == other.sampleRate;
        }
        bool operator!= (const Input& other) const noexcept { return ! (*this == other); }
    };

    FilterView();

    // Repaints only when the input differs from the one shown; returns whether it did.
    bool setInput (const Input& newInput);

    // Where a frequency and a gain lie in the component.
    float xForFrequency (double hz) const;
    float yForDecibels (float db) const;

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;

    Input input;
};
} // namespace lum::ui
