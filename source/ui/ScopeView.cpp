#include "ScopeView.h"

#include "ScopeTrigger.h"
#include "Theme.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lum::ui
{
namespace
{
constexpr float silence = 1.0e-4f;  // -80 dBFS: quieter than this draws as the flat line
constexpr float heightUsed = 0.9f;  // share of the half-height a full-scale sample reaches
} // namespace

ScopeView::ScopeView() : BandPanel ("OUTPUT") {}

void ScopeView::append (const float* samples, int count)
{
    if (count <= 0)
        return;

    if (count > historySamples)
    {
        samples += count - historySamples;
        count = historySamples;
    }
    std::move (history.begin() + count, history.end(), history.begin());
    std::copy_n (samples, count, history.end() - count);

    const auto start = history.begin() + scopeTrigger (history.data(), historySamples, windowSamples, flat ? nullptr : shown.data());
    std::array<float, windowSamples> next {};
    const auto peak = std::accumulate (start, start + windowSamples, 0.0f,
                                       [] (float m, float x) { return std::max (m, std::abs (x)); });
    const auto nowFlat = isSilent (peak);
    if (! nowFlat)
        std::copy_n (start, windowSamples, next.begin());

    if (nowFlat == flat && next == shown)
        return;
    flat = nowFlat;
    shown = next;
    repaint();
}

bool ScopeView::isSilent (float peak) noexcept
{
    return ! (peak >= silence);
}

void ScopeView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();
    const auto centre = area.getCentreY();

    g.setColour (theme.track);
    g.drawHorizontalLine ((int) centre, area.getX(), area.getRight());

    // Half a pixel per sample at most: one point per half pixel column keeps the path short.
    const auto points = juce::jmax (2, juce::jmin (windowSamples, (int) area.getWidth() * 2));
    const auto unit = area.getHeight() * 0.5f * heightUsed;
    juce::Path trace;
    for (int i = 0; i <= points; ++i)
    {
        const auto index = juce::jmin (windowSamples - 1, i * windowSamples / points);
        const auto value = juce::jlimit (-1.0f, 1.0f, shown[(size_t) index]);
        const auto x = area.getX() + area.getWidth() * (float) i / (float) points;
        const auto y = centre - unit * value;
        if (i == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }

    g.setColour (flat ? theme.textMuted : theme.accent2);
    g.strokePath (trace, juce::PathStrokeType (1.25f));
}
} // namespace lum::ui
