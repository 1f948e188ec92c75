#pragma once

#include "BandPanel.h"

namespace lum::ui
{
// The reverb's decay on a time axis: silence for the pre-delay, then a level falling 60 dB over the
// decay time, drawn in dB so the fall is a straight line.
class ReverbDecayView : public BandPanel
{
public:
    struct Input
    {
        float decaySeconds = 2.0f, preDelaySeconds = 0.01f;

        bool operator== (const Input& o) const noexcept
        {
            return decaySeconds == o.decaySeconds && preDelaySeconds == o.preDelaySeconds;
        }
    };

    ReverbDecayView();

    // Repaints only when the input differs from the one shown.
    void setInput (const Input& newInput);

private:
    void showNote();
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;

    Input input;
};
} // namespace lum::ui
