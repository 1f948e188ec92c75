#pragma once

#include "BandPanel.h"

namespace lum::ui
{
// The equaliser's response, dB against log frequency from 20 Hz to 20 kHz on a ±12 dB scale with the
// 0 dB line, from the same cookbook filters the sound runs.
class EqCurveView : public BandPanel
{
public:
    struct Input
    {
        float lowGainDb = 0.0f, lowHz = 120.0f;
        float midGainDb = 0.0f, midHz = 1000.0f, midQ = 0.7f;
        float highGainDb = 0.0f, highHz = 8000.0f;

        bool operator== (const Input& o) const noexcept
        {
            return lowGainDb == o.lowGainDb && lowHz == o.lowHz && midGainDb == o.midGainDb && midHz == o.midHz
                && midQ == o.midQ && highGainDb == o.highGainDb && highHz == o.highHz;
        }
    };

    EqCurveView();

    // Repaints only when the input differs from the one shown.
    void setInput (const Input& newInput);

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;

    Input input;
};
} // namespace lum::ui
