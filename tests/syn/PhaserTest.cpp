#include "AudioMeasure.h"
#include "EffectRig.h"

#include "syn/effects/Phaser.h"

#include <gtest/gtest.h>

#include <cmath>

using lum::syn::Phaser;

// Held at its centre (depth 0) with the dry and wet halves mixed, n all-passes turn the phase by
// 2 n atan (tan (pi f / fs) / tan (pi fc / fs)): the sum cancels where that is an odd half turn and
// doubles back to the input where it is a whole one.
TEST (Phaser, NotchesAndPeaksWhereTheStagesTurnThePhase)
{
    const auto centre = std::tan (juce::MathConstants<double>::pi * Phaser::centreHz / EffectRig::rate);
    const auto frequencyAt = [&] (double halfTurns, int stages) {
        return std::atan (centre * std::tan (juce::MathConstants<double>::pi * halfTurns / (2.0 * stages))) * EffectRig::rate / juce::MathConstants<double>::pi;
    };
    for (const auto stages : { 4, 8, 12 })
    {
        Phaser::Settings settings;
        settings.stages = stages;
        settings.depth = 0.0f;
        settings.feedback = 0.0f;
        settings.mix = 0.5f;
        // Notches at odd half turns, peaks at whole turns, up to the last notch below Nyquist.
        for (int halfTurns = 1; halfTurns < stages; ++halfTurns)
        {
            const auto notch = halfTurns % 2 == 1;
            const auto hz = frequencyAt (halfTurns, stages);
            auto phaser = EffectRig::prepared<Phaser>();
            auto buffer = EffectRig::sine (hz, 1.0);
            EffectRig::run (phaser, buffer, settings);
            const auto half = EffectRig::samples (0.5);
            for (int channel = 0; channel < 2; ++channel)
            {
                const auto db = EffectRig::decibels (AudioMeasure::toneAmplitude (buffer.getReadPointer (channel), half, 2 * half, hz, EffectRig::rate) / 0.5);
                if (notch)
                    EXPECT_LT (db, -40.0) << stages << " stages, notch at " << hz << " Hz";
                else
                    EXPECT_NEAR (db, 0.0, 0.05) << stages << " stages, peak at " << hz << " Hz";
            }
        }
    }
}
