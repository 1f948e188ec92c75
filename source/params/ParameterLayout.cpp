#include "ParameterLayout.h"

#include "params/TypedParameter.h"
#include "params/TypedValues.h"

#include <cmath>

namespace Params
{
namespace
{
    // Truncation, never rounding: 0.999 reads "99 %", as the knob has not reached the top yet. A value
    // within a five-hundredth of the shown unit below an integer counts as that integer: the interval
    // snapping and a host's 0 to 1 mapping leave "1 %" at 0.99999905 % and "181 Hz" at 180.9999 Hz.
    int truncatedInteger (float value)
    {
        constexpr float tolerance = 0.002f; // of the unit shown, a fifth of the percentages' interval
        const auto nearest = std::round (value);
        return static_cast<int> (std::abs (value - nearest) <= tolerance ? nearest : value);
    }
} // namespace

juce::String percentText (float value, int)
{
    return juce::String (truncatedInteger (value * 100.0f)) + " %";
}

juce::String timeText (float value, int)
{
    // The unit is chosen after that rounding: a value a few float steps below a second reads "1.00 s".
    if (const auto milliseconds = truncatedInteger (juce::jmin (value, 1.0f) * 1000.0f); milliseconds < 1000)
        return juce::String (milliseconds) + " ms";
    return juce::String (value, 2) + " s";
}

juce::String plainText (float value, int)
{
    return juce::String (value, 2);
}

juce::String cutoffText (float value, int)
{
    if (const auto hertz = truncatedInteger (juce::jmin (value, 1000.0f)); hertz < 1000)
        return juce::String (hertz) + " Hz";
    return juce::String (value / 1000.0f, 2) + " kHz";
}

juce::String lfoRateText (float value, int)
{
    return juce::String (value, 2) + " Hz";
}

juce::String decibelText (float value, int)
{
    // Rounded here so that a value just below zero shows "0.0 dB", not "-0.0 dB"; adding zero clears the sign.
    return juce::String (std::round (value * 10.0f) / 10.0f + 0.0f, 1) + " dB";
}

// Whole numbers, choices and switches step by one with no skew, as the framework's own kinds map them.
juce::NormalisableRange<float> rangeOf (const Spec& spec)
{
    return { spec.minimum, spec.maximum, spec.interval, spec.skew };
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;

    for (const auto& spec : table())
    {
        const juce::ParameterID id (spec.id, 1);
        const juce::String name (juce::CharPointer_UTF8 (spec.name));

        switch (spec.kind)
        {
            case Kind::floating:
                list.push_back (std::make_unique<TypedParameter<juce::AudioParameterFloat>> (
                    spec.fromText, id, name,
                    rangeOf (spec),
                    spec.defaultValue, juce::AudioParameterFloatAttributes().withStringFromValueFunction (spec.toText)));
                break;
            case Kind::integer:
                list.push_back (std::make_unique<TypedParameter<juce::AudioParameterInt>> (
                    TypedValues::wholeNumber, id, name, (int) spec.minimum, (int) spec.maximum, (int) spec.defaultValue));
                break;
            case Kind::choice:
                list.push_back (std::make_unique<TypedParameter<juce::AudioParameterChoice>> (
                    [choices = spec.choices] (const juce::String& text) { return TypedValues::choice (text, choices); },
                    id, name, spec.choices, (int) spec.defaultValue));
                break;
            case Kind::toggle:
                list.push_back (std::make_unique<TypedParameter<juce::AudioParameterBool>> (
                    TypedValues::onOff, id, name, spec.defaultValue > 0.5f));
                break;
        }
    }

    return { list.begin(), list.end() };
}
} // namespace Params
