#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace lum::syn
{
// A scale in the Scala format (.scl): a description, then its pitches above the implicit 1/1, each in
// cents or as a ratio; the last is the period at which the scale repeats, an octave or not.
struct ScalaScale
{
    // More pitches than any tuning in use has; a larger count is refused before a pitch is read.
    static constexpr int maxPitches = 1024;

    juce::String description;
    std::vector<double> cents; // degrees 1 to n above degree 0; the last is the period

    // Degree d's pitch in cents above degree 0, any degree, the scale repeating at its period.
    double centsOf (long long degree) const noexcept;

    struct Read;
    // Reads the text in order and stops at the first thing that is wrong, naming it and its line.
    static Read parse (const juce::String& text);
};

struct ScalaScale::Read
{
    std::optional<ScalaScale> scale;
    juce::String error; // one line for the user when there is no scale
};
} // namespace lum::syn
