#include "Params.h"

#include "TypedParameter.h"
#include "TypedValues.h"

#include <cmath>
#include <limits>

namespace Params
{
namespace
{
    using StringFromValue = juce::String (*) (float, int);
    using ValueFromText = std::optional<float> (*) (const juce::String&);

    // Truncation, never rounding: 0.999 reads "99 %", as the knob has not reached the top yet. A value
    // that misses an integer only in a float's last bits counts as that integer: a host's 0 to 1 mapping
    // turns 0.8 into 0.79999995, which must still read "80 %".
    int truncatedInteger (float value)
    {
        const auto nearest = std::round (value);
        const auto ulp = std::nextafter (std::abs (value), std::numeric_limits<float>::infinity()) - std::abs (value);
        return static_cast<int> (std::abs (value - nearest) <= 4.0f * ulp ? nearest : value);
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
    return juce::String (value, 1) + " dB";
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> list;

    using FloatParameter = TypedParameter<juce::AudioParameterFloat>;
    auto addFloat = [&list] (const char* id, const juce::String& name, float minimum, float maximum,
                             float defaultValue, float skew, StringFromValue toText, ValueFromText fromText)
    {
        juce::NormalisableRange<float> range (minimum, maximum, 0.0001f, skew);
        list.push_back (std::make_unique<FloatParameter> (
            fromText, juce::ParameterID (id, 1), name, range, defaultValue,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction (toText)));
    };
    auto addInt = [&list] (const char* id, const juce::String& name, int minimum, int maximum, int defaultValue)
    {
        list.push_back (std::make_unique<TypedParameter<juce::AudioParameterInt>> (
            TypedValues::wholeNumber, juce::ParameterID (id, 1), name, minimum, maximum, defaultValue));
    };
    auto addChoice = [&list] (const char* id, const juce::String& name, const juce::StringArray& choices,
                              int defaultIndex)
    {
        list.push_back (std::make_unique<TypedParameter<juce::AudioParameterChoice>> (
            [choices] (const juce::String& text) { return TypedValues::choice (text, choices); },
            juce::ParameterID (id, 1), name, choices, defaultIndex));
    };

    const auto arrow = juce::String (juce::CharPointer_UTF8 ("\xe2\x86\x92"));

    addFloat ("morph1", "Osc1 Morph", 0.0f, 1.0f, 0.66f, 1.0f, percentText, TypedValues::percent);
    addFloat ("morph2", "Osc2 Morph", 0.0f, 1.0f, 0.33f, 1.0f, percentText, TypedValues::percent);
    addInt ("o2coarse", "Osc2 Coarse", -24, 24, -12);
    addFloat ("o2level", "Osc2 Level", 0.0f, 1.0f, 0.4f, 1.0f, percentText, TypedValues::percent);
    addFloat ("fm", "FM 2" + arrow + "1", 0.0f, 1.0f, 0.0f, 1.0f, percentText, TypedValues::percent);
    addInt ("unison", "Unison", 1, 5, 3);
    addFloat ("detune", "Detune", 0.0f, 1.0f, 0.3f, 1.0f, percentText, TypedValues::percent);
    addFloat ("spread", "Spread", 0.0f, 1.0f, 0.7f, 1.0f, percentText, TypedValues::percent);
    addFloat ("cutoff", "Cutoff", 20.0f, 20000.0f, 9000.0f, 0.28f, cutoffText, TypedValues::hertz);
    addFloat ("reso", "Resonance", 0.0f, 1.0f, 0.15f, 1.0f, percentText, TypedValues::percent);
    addChoice ("fmode", "Filter", { "LP", "BP", "HP" }, 0);
    addFloat ("envamt", "Env Amt", -1.0f, 1.0f, 0.35f, 1.0f, percentText, TypedValues::percent);
    addFloat ("fatk", "F.Atk", 0.001f, 5.0f, 0.01f, 0.3f, timeText, TypedValues::seconds);
    addFloat ("fdec", "F.Dec", 0.001f, 5.0f, 0.35f, 0.3f, timeText, TypedValues::seconds);
    addFloat ("fsus", "F.Sus", 0.0f, 1.0f, 0.3f, 1.0f, percentText, TypedValues::percent);
    addFloat ("frel", "F.Rel", 0.001f, 8.0f, 0.4f, 0.3f, timeText, TypedValues::seconds);
    addFloat ("aatk", "A.Atk", 0.001f, 5.0f, 0.005f, 0.3f, timeText, TypedValues::seconds);
    addFloat ("adec", "A.Dec", 0.001f, 5.0f, 0.4f, 0.3f, timeText, TypedValues::seconds);
    addFloat ("asus", "A.Sus", 0.0f, 1.0f, 0.8f, 1.0f, percentText, TypedValues::percent);
    addFloat ("arel", "A.Rel", 0.001f, 8.0f, 0.35f, 0.3f, timeText, TypedValues::seconds);
    addFloat ("lforate", "LFO Rate", 0.02f, 15.0f, 1.0f, 0.35f, lfoRateText, TypedValues::hertz);
    addFloat ("lfo2cut", "LFO" + arrow + "Cut", -1.0f, 1.0f, 0.0f, 1.0f, percentText, TypedValues::percent);
    addFloat ("lfo2morph", "LFO" + arrow + "Morph", -1.0f, 1.0f, 0.0f, 1.0f, percentText, TypedValues::percent);
    addFloat ("glide", "Glide", 0.0f, 1.0f, 0.0f, 1.0f, percentText, TypedValues::percent);
    addFloat ("drive", "Drive", 0.0f, 1.0f, 0.2f, 1.0f, percentText, TypedValues::percent);
    addFloat ("volume", "Volume", -60.0f, 6.0f, -9.0f, 2.5f, decibelText, TypedValues::decibels);
    list.push_back (std::make_unique<TypedParameter<juce::AudioParameterBool>> (
        TypedValues::onOff, juce::ParameterID ("arpon", 1), "Arp", false));
    addChoice ("arpmode", "Arp Mode", { "Up", "Down", "Up-Down", "Random", "As Played" }, 0);
    addChoice ("arprate", "Arp Rate", { "1/4", "1/8", "1/16", "1/32", "1/8T", "1/16T" }, 2);
    addInt ("arpoct", "Arp Octaves", 1, 4, 1);
    // The gate alone moves in steps of 0.001.
    list.push_back (std::make_unique<FloatParameter> (
        TypedValues::percent, juce::ParameterID ("arpgate", 1), "Arp Gate",
        juce::NormalisableRange<float> (0.05f, 1.0f, 0.001f, 1.0f), 0.7f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (percentText)));

    return { list.begin(), list.end() };
}

ParamPointers fetchParamPointers (juce::AudioProcessorValueTreeState& state)
{
    auto live = [&state] (const char* id) { return state.getRawParameterValue (id); };
    return { live ("morph1"),  live ("morph2"), live ("o2coarse"), live ("o2level"), live ("fm"),
             live ("unison"),  live ("detune"), live ("spread"),   live ("cutoff"),  live ("reso"),
             live ("fmode"),   live ("envamt"), live ("fatk"),     live ("fdec"),    live ("fsus"),
             live ("frel"),    live ("aatk"),   live ("adec"),     live ("asus"),    live ("arel"),
             live ("lforate"), live ("lfo2cut"), live ("lfo2morph"), live ("glide") };
}

ArpParamPointers fetchArpParamPointers (juce::AudioProcessorValueTreeState& state)
{
    auto live = [&state] (const char* id) { return state.getRawParameterValue (id); };
    return { live ("arpon"), live ("arpmode"), live ("arprate"), live ("arpoct"), live ("arpgate") };
}
} // namespace Params
