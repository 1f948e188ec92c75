#pragma once

#include "BandPanel.h"

namespace lum::ui
{
// The delay's first echoes on a time axis, each a bar lower than the last by the feedback: above the
// middle line for the left channel, below it for the right, alternating when they ping-pong.
class DelayTapsView : public BandPanel
{
public:
    struct Input
    {
        float timeMs = 375.0f, feedback = 0.35f; // feedback 0 to 1
        bool pingPong = false;

        bool operator== (const Input& o) const noexcept
        {
            return timeMs == o.timeMs && feedback == o.feedback && pingPong == o.pingPong;
        }
    };

    DelayTapsView();

    // Repaints only when the input differs from the one shown.
    void setInput (const Input& newInput);

private:
    void showNote();
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;

    Input input;
};
} // namespace lum::ui
