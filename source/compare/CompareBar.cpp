#include "CompareBar.h"

namespace
{
constexpr int pollMs = 250;
constexpr int copyWidth = 24; // pixels
} // namespace

CompareBar::CompareBar (SoundSlots& s, EditHistory& h) : slots (s), history (h)
{
    ab.onChange = [this] (bool) { swap(); };
    copy.setTooltip ("Copy the shown slot to the other");
    copy.onClick = [this] { slots.copyToOther(); };
    addAndMakeVisible (ab);
    addAndMakeVisible (copy);
    timerCallback();
    startTimer (pollMs);
}

void CompareBar::resized()
{
    auto area = getLocalBounds();
    copy.setBounds (area.removeFromRight (copyWidth).withTrimmedLeft (3));
    ab.setBounds (area);
}

void CompareBar::swap()
{
    const auto showedB = slots.showingB();
    const auto before = slots.otherSound().empty() ? slots.current() : slots.otherSound();
    const auto shown = slots.current();
    if (history.recordAsOneStep ([this] { slots.swap(); }))
        history.alsoOnLastStep ([this, showedB, before] { slots.set (showedB, before); timerCallback(); },
                                [this, showedB, shown] { slots.set (! showedB, shown); timerCallback(); });
    timerCallback();
}

void CompareBar::timerCallback()
{
    const auto b = slots.showingB();
    ab.setOn (b);
    // Pointing from the shown slot to the other.
    copy.setButtonText (juce::String::charToString (b ? 0x2190 : 0x2192));
}
