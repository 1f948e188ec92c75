#include "MeterComponent.h"

#include "Theme.h"

#include <cmath>

namespace lum::ui
{
namespace
{
constexpr int timerMs = 33;
constexpr float floorDb = -60.0f;
constexpr float fallPerTick = 0.2f;  // share of the gap closed on each tick downward
constexpr float dangerLevel = 0.92f; // display value of -4.8 dBFS
constexpr float cornerSize = 3.0f;   // pixels
constexpr int margin = 2;            // pixels around the bar area
constexpr int captionHeight = 15;    // pixels
// The renderer places edges in 1/256 of a pixel: a bar shorter than this draws nothing, so a fall that
// moves only below it needs no repaint.
constexpr float invisibleBarPixels = 1.0f / 1024.0f;

float displayTarget (float peak)
{
    // NaN fails the comparison and reads as silence.
    if (! (peak > 0.0f))
        return 0.0f;

    const auto db = juce::jmax (20.0f * std::log10 (peak), floorDb);
    return juce::jlimit (0.0f, 1.0f, (db - floorDb) / -floorDb);
}
} // namespace

MeterComponent::MeterComponent (const std::atomic<float>& peakToShow, const juce::String& captionText)
    : peak (peakToShow), caption (captionText)
{
    startTimer (timerMs);
}

MeterComponent::~MeterComponent()
{
    stopTimer();
}

void MeterComponent::timerCallback()
{
    const auto target = displayTarget (peak.load (std::memory_order_relaxed));

    const auto previous = displayed;
    if (displayed < target)
        displayed = target;
    else
        displayed += (target - displayed) * fallPerTick;

    // Silence costs no painting: the bar is drawn again only when it moves where it can be seen.
    const auto visible = [this] (float value) { return value * barArea().getHeight() >= invisibleBarPixels; };
    if (displayed != previous && (visible (displayed) || visible (previous)))
        repaint();

    // Nor any polling, once there is nothing left to show.
    if (target == 0.0f && ! visible (displayed) && isTimerRunning())
    {
        stopTimer();
        if (onSleep != nullptr)
            onSleep();
        // A peak that rose before the sleep was told woke no one: look once more.
        if (! isBelowScale (peak.load (std::memory_order_relaxed)))
            wake();
    }
}

void MeterComponent::wake()
{
    if (! isTimerRunning())
        startTimer (timerMs);
}

bool MeterComponent::isBelowScale (float peakReading) noexcept
{
    return displayTarget (peakReading) == 0.0f;
}

juce::Rectangle<float> MeterComponent::barArea() const
{
    const auto hc = juce::jmin (getHeight(), captionHeight);
    return { (float) margin, (float) margin, (float) juce::jmax (0, getWidth() - 2 * margin),
             (float) juce::jmax (0, getHeight() - hc - 2 * margin) };
}

void MeterComponent::paint (juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const auto width = getWidth();
    const auto height = getHeight();

    const auto hc = juce::jmin (height, captionHeight);
    g.setColour (theme.textMuted);
    g.setFont (monoFont (theme.smallSize));
    g.drawText (caption, 0, height - hc, width, hc, juce::Justification::centred, true);

    const auto bar = barArea();
    g.setColour (theme.track);
    g.fillRoundedRectangle (bar, cornerSize);

    const auto top = bar.getBottom() - displayed * bar.getHeight();
    g.setColour (displayed > dangerLevel ? theme.danger : theme.accent);
    g.fillRoundedRectangle (bar.getX(), top, bar.getWidth(), juce::jmax (0.0f, bar.getBottom() - top), cornerSize);
}
} // namespace lum::ui
