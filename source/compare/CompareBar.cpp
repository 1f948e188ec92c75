#include "CompareBar.h"

namespace
{
constexpr int copyWidth = 24; // pixels
} // namespace

CompareBar::CompareBar (SoundSlots& s, EditHistory& h) : slots (s), history (h)
{
    ab.onChange = [this] (bool) { swap(); };
    copy.setTooltip ("Copy the shown slot to the other");
    copy.onClick = [this] { slots.copyToOther(); };
    addAndMakeVisible (ab);
    addAndMakeVisible (copy);
    slots.changes.addListener (this);
    showSlot();
}

CompareBar::~CompareBar() { slots.changes.removeListener (this); }

void CompareBar::resized()
{
    auto area = getLocalBounds();
    copy.setBounds (area.removeFromRight (copyWidth).withTrimmedLeft (3));
    ab.setBounds (area);
}

void CompareBar::swap()
{
    const auto showedB = slots.showingB();
    const auto shown = slots.current();
    auto before = slots.otherSound();
    if (before.empty())
        before = shown;
    if (history.recordAsOneStep ([this] { slots.swap(); }))
        history.alsoOnLastStep ([this, showedB, before] { slots.set (showedB, before); },
                                [this, showedB, shown] { slots.set (! showedB, shown); });
    showSlot();
}

void CompareBar::showSlot()
{
    const auto b = slots.showingB();
    ab.setOn (b);
    // Pointing from the shown slot to the other.
    copy.setButtonText (juce::String::charToString (b ? 0x2190 : 0x2192));
}
