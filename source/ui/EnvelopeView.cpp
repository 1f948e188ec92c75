#include "EnvelopeView.h"

#include "Theme.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace lum::ui
{
namespace
{
constexpr int pointsPerPixel = 2;
constexpr double shortestSustain = 0.1; // seconds of sustain shown however short the stages
constexpr double sustainShare = 0.25;   // and otherwise this share of the stages' own length
} // namespace

EnvelopeView::EnvelopeView() : BandPanel ("ENVELOPES") {}

bool EnvelopeView::setInput (const Input& newInput)
{
    if (newInput == input)
        return false;
    input = newInput;
    setNote ("ENV AMT " + juce::String (juce::roundToInt (input.amount * 100.0f)) + " %", currentTheme().accent2);
    repaint();
    return true;
}

double EnvelopeView::noteOffSeconds() const
{
    const auto onset = juce::jmax (input.amp.attack + input.amp.decay, input.filter.attack + input.filter.decay);
    const auto release = juce::jmax (input.amp.release, input.filter.release);
    return onset + juce::jmax (shortestSustain, sustainShare * (onset + release));
}

double EnvelopeView::axisSeconds() const
{
    return noteOffSeconds() + juce::jmax (input.amp.release, input.filter.release);
}

// Traced by the envelope the voices run, stepped at a rate that gives a few points per pixel.
juce::Path EnvelopeView::shape (juce::Rectangle<float> area, const Stages& stages, float depth) const
{
    const auto points = juce::jmax (2, (int) area.getWidth() * pointsPerPixel);
    const auto pointsPerSecond = points / axisSeconds();
    const auto noteOff = juce::roundToInt (noteOffSeconds() * pointsPerSecond);

    juce::ADSR envelope;
    envelope.setSampleRate (pointsPerSecond);
    envelope.setParameters ({ stages.attack, stages.decay, stages.sustain, stages.release });
    envelope.noteOn();

    // A negative depth hangs the curve from the top edge.
    const auto base = depth < 0.0f ? area.getY() : area.getBottom();
    juce::Path path;
    path.startNewSubPath (area.getX(), base);
    for (int i = 1; i <= points; ++i)
    {
        if (i == noteOff)
            envelope.noteOff();
        const auto level = envelope.getNextSample();
        path.lineTo (area.getX() + area.getWidth() * (float) i / (float) points,
                     base - depth * level * area.getHeight());
    }
    return path;
}

void EnvelopeView::paintPicture (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& theme = currentTheme();

    const auto noteOffX = area.getX() + area.getWidth() * (float) (noteOffSeconds() / axisSeconds());
    g.setColour (theme.track);
    g.drawVerticalLine ((int) noteOffX, area.getY(), area.getBottom());

    g.setColour (theme.accent2);
    g.strokePath (shape (area, input.filter, input.amount), juce::PathStrokeType (1.25f));
    g.setColour (theme.accent);
    g.strokePath (shape (area, input.amp, 1.0f), juce::PathStrokeType (1.5f));
}
} // namespace lum::ui
