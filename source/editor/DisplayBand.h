#pragma once

#include "params/ParamValues.h"
#include "processor/ScopeFeed.h"
#include "ui/EnvelopeView.h"
#include "ui/FilterView.h"
#include "ui/OscillatorView.h"
#include "ui/ScopeView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// The band of pictures between the knob grid and the keyboard. A light clock reads the parameters by ID
// (so mouse, automation and presets all reach the pictures) and hands each picture its snapshot; a
// picture repaints only when its snapshot changed. The scope's samples are collected on the same clock.
// The clock sleeps once nothing moved in a tick, the scope is flat and the processor's last block was
// silent, until wake(): a parameter changed or a sound began.
class DisplayBand : public juce::Component,
                    private juce::Timer
{
public:
    // The level is the peak of the processor's last block.
    DisplayBand (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state, ScopeFeed& feed,
                 const std::atomic<float>& level);
    ~DisplayBand() override;

    void resized() override;

    // One tick of the clock: new snapshots for the pictures and the samples that arrived. Returns whether
    // anything moved or still may: a picture changed, or the scope or the processor is not silent.
    bool refresh();

    // Ticks again, if the clock slept.
    void wake();
    // Told when the clock stops.
    std::function<void()> onSleep;

private:
    void timerCallback() override;

    juce::AudioProcessor& processor;
    // Looked up by the table's names once, so a parameter missing from the state fails at construction.
    ParamValues values;
    ScopeFeed& feed;
    const std::atomic<float>& level;
    std::array<float, ScopeFeed::capacity> incoming {};

    lum::ui::OscillatorView osc1 { "OSC 1" }, osc2 { "OSC 2" };
    lum::ui::FilterView filter;
    lum::ui::EnvelopeView envelopes;
    lum::ui::ScopeView scope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DisplayBand)
};
