#pragma once

#include <cmath>

namespace lum::syn
{
// The note values a synced delay offers, as fractions of a whole note.
enum class NoteDivision
{
    thirtySecond = 32,
    sixteenth = 16,
    eighth = 8,
    quarter = 4,
    half = 2,
    whole = 1
};

enum class NoteFeel
{
    plain,
    dotted,
    triplet
};

constexpr double fallbackBpm = 120.0; // when the host tells no tempo

// How long a note lasts at a tempo, in milliseconds.
inline double noteMilliseconds (NoteDivision division, NoteFeel feel, double bpm) noexcept
{
    const auto tempo = std::isfinite (bpm) && bpm > 0.0 ? bpm : fallbackBpm;
    const auto feelFactor = feel == NoteFeel::dotted ? 1.5 : (feel == NoteFeel::triplet ? 2.0 / 3.0 : 1.0);
    return 60000.0 / tempo * 4.0 / (double) division * feelFactor;
}
} // namespace lum::syn
