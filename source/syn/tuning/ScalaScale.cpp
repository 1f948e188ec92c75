/*
 * Reads a Scala scale file into pitches in cents above the 1/1. It maps any degree, negative ones
 * included, to cents by repeating the scale with its last pitch as the period. parse takes the
 * first non-comment line as the description, then a count, then exactly that many pitches. It
 * refuses with a one-line message at the first line it cannot use.
 */
#include "ScalaScale.h"

#include "syn/tuning/ScalaLines.h"

#include <cmath>
#include <cstdint>

namespace lum::syn
{
namespace
{
ScalaScale::Read refuse (const juce::String& why) { return { std::nullopt, why }; }

juce::String onLine (const ScalaLines::Line& line, const juce::String& what)
{
    return "line " + juce::String (line.number) + ": " + what;
}

// A pitch with a period is in cents; otherwise a ratio n/d, or a whole number n meaning n/1.
std::optional<double> pitchCents (std::string_view value)
{
    // A period anywhere makes the value cents, so 700.0 reads as 700 cents and 3.0/2 fails because
    // from_chars stops at the slash.
    if (value.find ('.') != std::string_view::npos)
    {
        const auto cents = ScalaLines::number<double> (value);
        return cents.has_value() && std::isfinite (*cents) ? cents : std::nullopt;
    }

    const auto slash = value.find ('/');
    // Without a slash, substr takes the whole value and the denominator is 1. Unsigned parsing
    // refuses any sign.
    const auto numerator = ScalaLines::number<std::uint64_t> (value.substr (0, slash));
    const auto denominator = slash == std::string_view::npos ? std::optional<std::uint64_t> (1)
                                                             : ScalaLines::number<std::uint64_t> (value.substr (slash + 1));
    if (! numerator.has_value() || ! denominator.has_value() || *numerator == 0 || *denominator == 0)
        return std::nullopt;
    // Example: 3/2 gives 1200 times (log2 3 - log2 2), about 701.96 cents.
    return 1200.0 * (std::log2 ((double) *numerator) - std::log2 ((double) *denominator));
}
} // namespace

// Example: a 12-note scale ending at 1200 cents, degree -1: periods 0 and step -1 become -1 and
// 11, giving -1200 + cents[10]. Step 0 is the 1/1, so step s reads cents[s - 1].
double ScalaScale::centsOf (long long degree) const noexcept
{
    const auto size = (long long) cents.size();
    auto periods = degree / size;
    auto step = degree % size;
    if (step < 0)
    {
        step += size;
        --periods;
    }
    return (double) periods * cents.back() + (step == 0 ? 0.0 : cents[(size_t) step - 1]);
}

ScalaScale::Read ScalaScale::parse (const juce::String& text)
{
    if (text.trim().isEmpty())
        return refuse ("the file is empty");

    ScalaLines lines (text);
    // Blank lines are not passed over here, so a blank first line gives a blank description.
    const auto description = lines.next (false);
    if (! description.has_value())
        return refuse ("the file holds only comments");

    const auto countLine = lines.next (true);
    if (! countLine.has_value())
        return refuse ("no count of pitches after the description");
    const auto count = ScalaLines::number<int> (ScalaLines::value (countLine->text));
    if (! count.has_value() || *count < 0)
        return refuse (onLine (*countLine, ScalaLines::quoted (countLine->text) + " is not a count of pitches"));
    if (*count > maxPitches)
        return refuse (onLine (*countLine, "more than " + juce::String (maxPitches) + " pitches"));

    ScalaScale scale;
    scale.description = juce::String::fromUTF8 (description->text.data(), (int) description->text.size()).trim();
    for (int i = 0; i < *count; ++i)
    {
        const auto line = lines.next (true);
        if (! line.has_value())
            return refuse ("the count says " + juce::String (*count) + " pitches, the file holds " + juce::String (i));
        const auto value = ScalaLines::value (line->text);
        // Only a minus without a period is a negative ratio, which is refused with its own
        // message. -100.0 stays a valid cents value.
        if (value.substr (0, 1) == "-" && value.find ('.') == std::string_view::npos)
            return refuse (onLine (*line, "a ratio must be above zero"));
        const auto cents = pitchCents (value);
        if (! cents.has_value())
            return refuse (onLine (*line, ScalaLines::quoted (line->text)
                                              + " is not a pitch (cents with a period, or a ratio above zero)"));
        scale.cents.push_back (*cents);
    }

    if (const auto extra = lines.next (true))
        return refuse (onLine (*extra, "more pitches than the count of " + juce::String (*count)));

    // No pitches: the implicit 1/1 alone, every degree the same pitch.
    if (scale.cents.empty())
        scale.cents.push_back (0.0);
    return { std::move (scale), {} };
}
} // namespace lum::syn
