#include "DisplayBand.h"

namespace
{
constexpr int refreshHz = 30;
constexpr int gap = 8; // pixels between the panels
} // namespace

DisplayBand::DisplayBand (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s, ScopeFeed& f)
    : processor (p), state (s), feed (f)
{
    for (auto* view : std::initializer_list<juce::Component*> { &osc1, &osc2, &filter, &envelopes, &scope })
        addAndMakeVisible (view);

    feed.open();
    refresh();
    startTimerHz (refreshHz);
}

DisplayBand::~DisplayBand()
{
    stopTimer();
    feed.close();
}

float DisplayBand::value (const char* id) const
{
    const auto* raw = state.getRawParameterValue (id);
    return raw != nullptr ? raw->load (std::memory_order_relaxed) : 0.0f;
}

void DisplayBand::refresh()
{
    osc1.setInput ({ value ("morph1"), (int) value ("unison"), value ("detune") });
    osc2.setInput ({ value ("morph2"), 1, 0.0f });
    filter.setInput ({ (int) value ("fmode"), value ("cutoff"), value ("reso"), processor.getSampleRate() });
    envelopes.setInput ({ { value ("aatk"), value ("adec"), value ("asus"), value ("arel") },
                          { value ("fatk"), value ("fdec"), value ("fsus"), value ("frel") },
                          value ("envamt") });

    for (int count; (count = feed.pull (incoming.data(), (int) incoming.size())) > 0;)
        scope.append (incoming.data(), count);
}

// Oscillators narrower than the other three, which need the width for their axes.
void DisplayBand::resized()
{
    auto area = getLocalBounds();
    const auto unit = (area.getWidth() - 4 * gap) / 21;
    const int widths[] = { 3 * unit, 3 * unit, 5 * unit, 5 * unit };
    juce::Component* views[] = { &osc1, &osc2, &filter, &envelopes };
    for (size_t i = 0; i < std::size (widths); ++i)
    {
        views[i]->setBounds (area.removeFromLeft (widths[i]));
        area.removeFromLeft (gap);
    }
    scope.setBounds (area);
}
