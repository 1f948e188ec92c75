/*
 * Checks each band's gain by running a 0.5-amplitude sine through a freshly prepared equaliser for
 * one second, then reading the tone's amplitude over the second half once the filters have
 * settled. Each case sets only the fields it tests on default settings. The last case sets nothing
 * and so expects the defaults to be flat at 1 kHz.
 */
#include "AudioMeasure.h"
#include "EffectRig.h"

#include "syn/effects/Equaliser.h"

#include <gtest/gtest.h>

#include <functional>

using lum::syn::Equaliser;

// Gains read off sines, as a meter would: the cookbook's shelves sit at half their gain at the corner
// and reach it well beyond, the bell reaches its gain at its centre, and the other bands stay flat.
TEST (Equaliser, GainMeasuredWithSines)
{
    const struct
    {
        std::function<void (Equaliser::Settings&)> set;
        double hz, expectedDb, toleranceDb;
    } cases[] = {
        { [] (auto& s) { s.lowGainDb = 12.0f, s.lowHz = 200.0f; }, 200.0, 6.0, 0.05 },
        { [] (auto& s) { s.lowGainDb = 12.0f, s.lowHz = 200.0f; }, 20.0, 12.0, 0.3 },
        { [] (auto& s) { s.lowGainDb = 12.0f, s.lowHz = 200.0f; }, 5000.0, 0.0, 0.1 },
        { [] (auto& s) { s.lowGainDb = -12.0f, s.lowHz = 200.0f; }, 200.0, -6.0, 0.05 },
        { [] (auto& s) { s.midGainDb = 9.0f, s.midHz = 1000.0f, s.midQ = 2.0f; }, 1000.0, 9.0, 0.05 },
        { [] (auto& s) { s.midGainDb = -12.0f, s.midHz = 2500.0f, s.midQ = 0.7f; }, 2500.0, -12.0, 0.05 },
        { [] (auto& s) { s.midGainDb = 12.0f, s.midHz = 1000.0f, s.midQ = 8.0f; }, 4000.0, 0.0, 0.2 },
        { [] (auto& s) { s.highGainDb = 12.0f, s.highHz = 4000.0f; }, 4000.0, 6.0, 0.05 },
        { [] (auto& s) { s.highGainDb = 12.0f, s.highHz = 4000.0f; }, 100.0, 0.0, 0.1 },
        { [] (auto& s) { s.highGainDb = -12.0f, s.highHz = 4000.0f; }, 20000.0, -12.0, 0.5 },
        { [] (auto&) {}, 1000.0, 0.0, 0.01 },
    };
    for (const auto& c : cases)
    {
        Equaliser::Settings settings;
        c.set (settings);
        auto equaliser = EffectRig::prepared<Equaliser>();
        auto buffer = EffectRig::sine (c.hz, 1.0);
        EffectRig::run (equaliser, buffer, settings);
        // 24000 samples, so the measurement spans samples 24000 to 48000.
        const auto half = EffectRig::samples (0.5);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto amplitude = AudioMeasure::toneAmplitude (buffer.getReadPointer (channel), half, 2 * half, c.hz, EffectRig::rate);
            // Dividing by the input's 0.5 gives the gain, so a 6 dB case expects an amplitude near
            // 1.0; &c - cases is the case's index in the table.
            EXPECT_NEAR (EffectRig::decibels (amplitude / 0.5), c.expectedDb, c.toleranceDb) << c.hz << " Hz, case " << (&c - cases);
        }
    }
}
