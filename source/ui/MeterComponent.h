#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace lum::ui
{
// Vertical peak bar on a 60 dB scale over a caption; rises at once, falls a fifth of the way per tick. It
// polls a peak that another thread writes, until the bar has fallen out of sight with the peak below the
// scale: then it sleeps until wake().
class MeterComponent : public juce::Component,
                       public juce::Timer
{
public:
    MeterComponent (const std::atomic<float>& peak, const juce::String& caption);
    ~MeterComponent() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // Polls again, if it slept: the peak may have risen.
    void wake();
    // Told when the meter stops polling.
    std::function<void()> onSleep;

    // Whether a peak this low draws no bar: the meter sleeps on it.
    static bool isBelowScale (float peak) noexcept;

    // Bar height as a proportion of the bar area, 0 to 1.
    float displayedValue() const noexcept { return displayed; }

private:
    juce::Rectangle<float> barArea() const;

    const std::atomic<float>& peak;
    juce::String caption;
    float displayed = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComponent)
};
} // namespace lum::ui
