#include "TypedValues.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace TypedValues
{
namespace
{
    struct Reading
    {
        double number;
        juce::String unit; // lower case, empty for a bare number
    };

    // A number (sign, digits, one decimal point or comma) and whatever letters or "%" follow it.
    std::optional<Reading> read (const juce::String& typed)
    {
        const auto text = typed.trim();
        int end = 0;
        if (text[end] == '+' || text[end] == '-')
            ++end;

        int digits = 0;
        bool separator = false;
        for (;; ++end)
        {
            const auto c = text[end];
            if (juce::CharacterFunctions::isDigit (c))
                ++digits;
            else if ((c == '.' || c == ',') && ! separator)
                separator = true;
            else
                break;
        }

        if (digits == 0)
            return std::nullopt;

        const auto unit = text.substring (end).trimStart().toLowerCase();
        if (! unit.containsOnly ("abcdefghijklmnopqrstuvwxyz%"))
            return std::nullopt;

        // The framework's reader knows no locale: the point is the only separator it takes.
        const auto number = text.substring (0, end).replaceCharacter (',', '.').getDoubleValue();
        return Reading { number, unit };
    }

    // The plain value for a text in one of the units, given with its factor to the plain unit.
    std::optional<float> inUnits (const juce::String& text, std::initializer_list<std::pair<const char*, double>> units)
    {
        const auto reading = read (text);
        if (! reading)
            return std::nullopt;

        for (const auto& [name, factor] : units)
            if (reading->unit == name)
                return (float) juce::jlimit (-1.0e30, 1.0e30, reading->number * factor);

        return std::nullopt;
    }

    juce::String withoutSeparators (const juce::String& text)
    {
        return text.toLowerCase().removeCharacters (" \t-_");
    }
} // namespace

std::optional<float> percent (const juce::String& text) { return inUnits (text, { { "", 1.0 }, { "%", 0.01 } }); }

std::optional<float> seconds (const juce::String& text)
{
    return inUnits (text, { { "", 1.0 }, { "s", 1.0 }, { "ms", 0.001 } });
}

std::optional<float> plainNumber (const juce::String& text) { return inUnits (text, { { "", 1.0 } }); }

std::optional<float> hertz (const juce::String& text)
{
    return inUnits (text, { { "", 1.0 }, { "hz", 1.0 }, { "khz", 1000.0 } });
}

std::optional<float> decibels (const juce::String& text) { return inUnits (text, { { "", 1.0 }, { "db", 1.0 } }); }

std::optional<float> wholeNumber (const juce::String& text)
{
    if (const auto number = plainNumber (text))
        return std::trunc (*number);
    return std::nullopt;
}

std::optional<float> onOff (const juce::String& text)
{
    const auto word = text.trim().toLowerCase();
    if (word == "on" || word == "yes" || word == "true")
        return 1.0f;
    if (word == "off" || word == "no" || word == "false")
        return 0.0f;
    if (const auto number = wholeNumber (text))
        return *number != 0.0f ? 1.0f : 0.0f;
    return std::nullopt;
}

std::optional<float> choice (const juce::String& text, const juce::StringArray& choices)
{
    const auto name = withoutSeparators (text);
    for (int i = 0; i < choices.size(); ++i)
        if (withoutSeparators (choices[i]) == name)
            return (float) i;
    return wholeNumber (text);
}
} // namespace TypedValues
