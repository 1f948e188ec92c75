#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <optional>
#include <vector>

namespace lum::syn
{
// A Scala keyboard mapping (.kbm): which scale degree each MIDI key plays and the frequency of one
// reference key. The mapping's pattern repeats every size keys from the middle key, each repetition
// a formal octave of degrees higher. Without a file, key 60 plays degree 0 at middle C of standard
// tuning and the keys follow the degrees one by one.
struct KeyboardMapping
{
    static constexpr int numKeys = 128;
    // Longer patterns than the keyboard has keys say nothing more; a larger size is refused.
    static constexpr int maxSize = 1024;

    int size = 0; // 0: every key the next degree
    int firstKey = 0, lastKey = numKeys - 1, middleKey = 60, referenceKey = 60;
    double referenceHz = 440.0 * std::pow (2.0, (60 - 69) / 12.0); // middle C when A4 is 440 Hz
    long long octaveDegree = 0;                                     // 0: as many degrees as the scale has
    std::vector<std::optional<long long>> degrees; // per key of the pattern; empty: unmapped

    // The scale degree a key plays relative to the middle key's, ignoring the first and last keys;
    // nothing when the pattern leaves the key unmapped.
    std::optional<long long> degreeOf (int key, long long scaleSize) const noexcept;

    struct Read;
    static Read parse (const juce::String& text);
};

struct KeyboardMapping::Read
{
    std::optional<KeyboardMapping> mapping;
    juce::String error; // one line for the user when there is no mapping
};
} // namespace lum::syn
