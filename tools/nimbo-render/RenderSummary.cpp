#include "RenderSummary.h"

#include <cmath>

RenderSummary RenderSummary::measure (const juce::AudioBuffer<float>& audio, double sampleRate, double cpuSeconds)
{
    RenderSummary summary;
    double sumOfSquares = 0.0;
    float peak = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto* samples = audio.getReadPointer (ch);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            if (! std::isfinite (samples[i]))
            {
                ++summary.nonFinite;
                continue;
            }
            peak = std::max (peak, std::abs (samples[i]));
            sumOfSquares += (double) samples[i] * samples[i];
        }
    }

    const auto count = (double) audio.getNumChannels() * audio.getNumSamples();
    summary.peakDb = juce::Decibels::gainToDecibels (peak, -200.0f);
    summary.rmsDb = juce::Decibels::gainToDecibels (count > 0.0 ? (float) std::sqrt (sumOfSquares / count) : 0.0f, -200.0f);
    summary.seconds = audio.getNumSamples() / sampleRate;
    summary.cpuRatio = summary.seconds > 0.0 ? cpuSeconds / summary.seconds : 0.0;
    return summary;
}

juce::String RenderSummary::figures() const
{
    auto db = [] (float value) { return value <= -200.0f ? juce::String ("-inf") : juce::String (value, 1); };
    auto text = "peak " + db (peakDb) + " dBFS, RMS " + db (rmsDb) + " dBFS, " + juce::String (seconds, 2) + " s, CPU "
                + juce::String (cpuRatio, 3) + "x";
    if (nonFinite > 0)
        text << ", " << nonFinite << " non-finite samples";
    return text;
}
