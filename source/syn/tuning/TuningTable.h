#pragma once

#include "syn/tuning/KeyboardMapping.h"
#include "syn/tuning/ScalaScale.h"

#include <array>

namespace lum::syn
{
// The frequency of each of the 128 MIDI keys, worked out once wherever a tuning is chosen, so the
// audio thread only looks a key up. A key the tuning leaves unmapped, or puts outside what anyone
// hears or the oscillators are made for (1 Hz to 20 kHz), plays nothing.
class TuningTable
{
public:
    static constexpr int numKeys = KeyboardMapping::numKeys;
    static constexpr double lowestHz = 1.0, highestHz = 20000.0;

    // Standard tuning: twelve equal steps to the octave, A4 (key 69) at 440 Hz, every key mapped.
    TuningTable() noexcept;
    TuningTable (const ScalaScale& scale, const KeyboardMapping& mapping) noexcept;

    static const TuningTable& standard() noexcept;

    // 0 for a key that plays nothing.
    double frequency (int key) const noexcept { return isMapped (key) ? hz[(size_t) key] : 0.0; }
    bool isMapped (int key) const noexcept { return key >= 0 && key < numKeys && hz[(size_t) key] > 0.0; }

private:
    std::array<double, numKeys> hz {};
};
} // namespace lum::syn
