#pragma once

#include "BandPanel.h"

#include <array>

namespace lum::ui
{
// The last few milliseconds of the output, started at a rising zero crossing chosen so that a steady
// note stands still (ScopeTrigger), and a flat line in silence. Samples arrive through append() from
// the editor's own clock.
class ScopeView : public BandPanel
{
public:
    static constexpr int windowSamples = 1024;  // shown: about 21 ms at 48 kHz
    static constexpr int historySamples = 4096; // kept, so a trigger can be found a cycle back

    ScopeView();

    // Takes the newest samples; repaints only when the trace they give differs from the one shown.
    void append (const float* samples, int count);

    // Whether the trace shown is the flat line of silence.
    bool isFlat() const noexcept { return flat; }
    // Whether samples no louder than this peak draw the flat line.
    static bool isSilent (float peak) noexcept;

private:
    void paintPicture (juce::Graphics& g, juce::Rectangle<float> area) override;

    std::array<float, historySamples> history {};
    std::array<float, windowSamples> shown {};
    bool flat = true;
};
} // namespace lum::ui
