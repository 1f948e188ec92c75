/*
 * Reads a Scala keyboard mapping's text into a KeyboardMapping and maps a key to the degree it
 * plays. parse takes the seven header numbers in order, each range-checked, then one pattern entry
 * per line. It returns a one-line message naming the first line it cannot use. degreeOf folds a
 * key into the pattern that repeats around the middle key.
 */
#include "KeyboardMapping.h"

#include "syn/tuning/ScalaLines.h"

#include <cmath>

namespace lum::syn
{
namespace
{
KeyboardMapping::Read refuse (const juce::String& why) { return { std::nullopt, why }; }

juce::String onLine (const ScalaLines::Line& line, const juce::String& what)
{
    return "line " + juce::String (line.number) + ": " + what;
}

// Far beyond any scale, and small enough that no sum or product of them overflows.
constexpr long long largest = 1ll << 40;

// Rounds toward minus infinity where C++ division truncates toward zero: floorDiv(-3, 12) is 0 - 1
// = -1, where -3 / 12 is 0.
long long floorDiv (long long a, long long b) noexcept { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
} // namespace

std::optional<long long> KeyboardMapping::degreeOf (int key, long long scaleSize) const noexcept
{
    const auto offset = (long long) key - middleKey;
    if (size == 0)
        return offset;

    // Example: size 12, middle key 60, key 57 gives offset -3, one repeat down and index 9, so a
    // 7-note scale with octaveDegree 0 plays -7 + degrees[9].
    const auto repeats = floorDiv (offset, size);
    const auto index = (size_t) (offset - repeats * size);
    // The index is always below size, so a pattern shorter than size leaves its last keys
    // unmapped, as x does.
    if (index >= degrees.size() || ! degrees[index].has_value())
        return std::nullopt;
    return repeats * (octaveDegree == 0 ? scaleSize : octaveDegree) + *degrees[index];
}

KeyboardMapping::Read KeyboardMapping::parse (const juce::String& text)
{
    if (text.trim().isEmpty())
        return refuse ("the file is empty");

    ScalaLines lines (text);
    KeyboardMapping mapping;

    // The seven numbers before the pattern, in the format's order.
    const struct
    {
        const char* what;
        long long low, high;
    } fields[] = {
        { "the size of the pattern", 0, maxSize }, { "the first key", 0, numKeys - 1 },
        { "the last key", 0, numKeys - 1 },        { "the middle key", 0, numKeys - 1 },
        { "the reference key", 0, numKeys - 1 },   { "the reference frequency", 0, 0 },
        { "the formal octave's degree", -largest, largest },
    };
    // Only entries 0 to 4 are used: the frequency goes to referenceHz and the octave degree
    // straight into the mapping.
    long long values[6] {};
    for (size_t i = 0; i < std::size (fields); ++i)
    {
        const auto& field = fields[i];
        const auto line = lines.next (true);
        if (! line.has_value())
            return refuse (juce::String ("the file ends before ") + field.what);
        const auto value = ScalaLines::value (line->text);

        // The frequency's 0 to 0 bounds are never checked; it must instead parse as a finite
        // double above zero.
        if (i == 5)
        {
            const auto hz = ScalaLines::number<double> (value);
            if (! hz.has_value() || ! std::isfinite (*hz) || *hz <= 0.0)
                return refuse (onLine (*line, ScalaLines::quoted (line->text) + " is not a frequency above zero"));
            mapping.referenceHz = *hz;
            continue;
        }

        const auto number = ScalaLines::number<long long> (value);
        if (! number.has_value())
            return refuse (onLine (*line, ScalaLines::quoted (line->text) + " is not a whole number for " + field.what));
        if (*number < field.low || *number > field.high)
            return refuse (onLine (*line, juce::String (field.what) + " must lie from " + juce::String (field.low) + " to "
                                              + juce::String (field.high)));
        (i == 6 ? mapping.octaveDegree : values[i]) = *number;
    }
    // These fit in int: the checks above cap the size at maxSize and each key at 127.
    mapping.size = (int) values[0];
    mapping.firstKey = (int) values[1];
    mapping.lastKey = (int) values[2];
    mapping.middleKey = (int) values[3];
    mapping.referenceKey = (int) values[4];
    if (mapping.firstKey > mapping.lastKey)
        return refuse ("the first key lies above the last");

    // The pattern: a degree or x per key; unmapped keys at its end may be left out.
    while (const auto line = lines.next (true))
    {
        // Checked before appending, so the message names the first line past the pattern's size.
        if ((int) mapping.degrees.size() == mapping.size)
            return refuse (onLine (*line, "more keys than the size of " + juce::String (mapping.size)));
        const auto value = ScalaLines::value (line->text);
        if (value == "x" || value == "X")
        {
            mapping.degrees.emplace_back();
            continue;
        }
        const auto degree = ScalaLines::number<long long> (value);
        if (! degree.has_value() || *degree < -largest || *degree > largest)
            return refuse (onLine (*line, ScalaLines::quoted (line->text) + " is neither a scale degree nor x"));
        mapping.degrees.emplace_back (*degree);
    }

    // Every other key is tuned from the reference: it must play a degree.
    if (! mapping.degreeOf (mapping.referenceKey, 1).has_value())
        return refuse ("the reference key " + juce::String (mapping.referenceKey) + " is unmapped");
    return { std::move (mapping), {} };
}
} // namespace lum::syn
