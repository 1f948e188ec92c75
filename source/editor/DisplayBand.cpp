#include "DisplayBand.h"

namespace
{
constexpr int refreshHz = 30;
constexpr int gap = 8; // pixels between the panels
} // namespace

DisplayBand::DisplayBand (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s, ScopeFeed& f,
                          const std::atomic<float>& l)
    : processor (p), values (s), feed (f), level (l)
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

bool DisplayBand::refresh()
{
    using namespace Params;
    // |=, not ||: every picture is handed its snapshot, also after one that changed.
    auto moved = osc1.setInput ({ values[morph1], (int) values[unison], values[detune] });
    moved |= osc2.setInput ({ values[morph2], 1, 0.0f });
    moved |= filter.setInput ({ choiceOf (values[fmode], lum::syn::FilterMode::highPass), values[cutoff], values[reso],
                                processor.getSampleRate() });
    moved |= envelopes.setInput ({ { values[aatk], values[adec], values[asus], values[arel] },
                                   { values[fatk], values[fdec], values[fsus], values[frel] },
                                   values[envamt] });

    for (int count; (count = feed.pull (incoming.data(), (int) incoming.size())) > 0;)
        scope.append (incoming.data(), count);

    return moved || ! scope.isFlat() || ! lum::ui::ScopeView::isSilent (level.load (std::memory_order_relaxed));
}

void DisplayBand::timerCallback()
{
    if (refresh())
        return;

    stopTimer();
    if (onSleep != nullptr)
        onSleep();
    // A change that came before the sleep was told woke no one: look once more.
    if (refresh())
        wake();
}

void DisplayBand::wake()
{
    if (! isTimerRunning())
        startTimerHz (refreshHz);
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
