#include "DisplayBand.h"

namespace
{
constexpr int refreshHz = 30;
constexpr int gap = 8; // pixels between the panels
} // namespace

DisplayBand::DisplayBand (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s, ScopeFeed& f)
    : processor (p), values (s), feed (f)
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

void DisplayBand::refresh()
{
    using namespace Params;
    osc1.setInput ({ values[morph1], (int) values[unison], values[detune] });
    osc2.setInput ({ values[morph2], 1, 0.0f });
    filter.setInput ({ choiceOf (values[fmode], lum::syn::FilterMode::highPass), values[cutoff], values[reso],
                       processor.getSampleRate() });
    envelopes.setInput ({ { values[aatk], values[adec], values[asus], values[arel] },
                          { values[fatk], values[fdec], values[fsus], values[frel] },
                          values[envamt] });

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
