#include "ExpectedParameters.h"
#include "NimboProcessor.h"
#include "params/ParameterLayout.h"
#include "presets/FactorySounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace
{
// The number a text shows, in its parameter's plain unit; none for a choice's name or "On"/"Off".
std::optional<double> shownValue (const juce::String& text)
{
    const std::pair<const char*, double> units[] = { { " %", 0.01 },    { " ms", 0.001 }, { " s", 1.0 },
                                                     { " kHz", 1000.0 }, { " Hz", 1.0 },   { " dB", 1.0 } };
    for (const auto& [unit, factor] : units)
        if (text.endsWith (unit))
            return text.dropLastCharacters ((int) std::strlen (unit)).getDoubleValue() * factor;
    if (text.containsOnly ("-0123456789"))
        return text.getDoubleValue();
    return std::nullopt;
}

const char* kindOf (juce::AudioProcessorParameter* p)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr) return "float";
    if (dynamic_cast<juce::AudioParameterInt*> (p) != nullptr) return "int";
    if (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr) return "choice";
    if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr) return "bool";
    return "other";
}
} // namespace

// Every saved project depends on these: IDs, order, ranges and defaults, as the host reads them.
TEST (Params, LayoutHasEveryParameterInOrder)
{
    NimboProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), expectedParameterCount);
    ASSERT_GE (expectedParameterCount, Params::firstFormatCount);

    for (int i = 0; i < expectedParameterCount; ++i)
    {
        const auto& e = expectedParameters[i];
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr) << e.id;
        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), juce::String (juce::CharPointer_UTF8 (e.name)));
        EXPECT_STREQ (kindOf (p), e.kind) << e.id;
        EXPECT_FLOAT_EQ (range.start, e.minimum) << e.id;
        EXPECT_FLOAT_EQ (range.end, e.maximum) << e.id;
        EXPECT_FLOAT_EQ (range.interval, e.step) << e.id;
        EXPECT_FLOAT_EQ (range.skew, e.skew) << e.id;
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue) << e.id;
        // A fresh instance plays program 0 on top of the defaults.
        auto live = e.defaultValue;
        for (const auto& [id, value] : Presets::getFactoryPresets()[0].values)
            if (id == e.id)
                live = p->convertFrom0to1 (p->convertTo0to1 (value));
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (e.id)->load(), live) << e.id;
    }
}

// What the steps and skews mean to a host at the ends of its 0 to 1 scale.
TEST (Params, IntervalsAndSkews)
{
    NimboProcessor processor;
    EXPECT_FLOAT_EQ (processor.apvts.getParameter ("arpgate")->convertFrom0to1 (0.0f), 0.05f);

    // The coarse tuning's default -12 sits a quarter of the way up; 0.5 is unison.
    auto* coarse = processor.apvts.getParameter ("o2coarse");
    EXPECT_FLOAT_EQ (coarse->getDefaultValue(), 0.25f);
    EXPECT_FLOAT_EQ (coarse->convertFrom0to1 (0.5f), 0.0f);
}

TEST (Params, ValueTextRules)
{
    const struct { juce::String (*rule) (float, int); float value; const char* text; } cases[] = {
        { Params::percentText, 0.66f, "66 %" },     { Params::percentText, 0.999f, "99 %" },
        { Params::percentText, -0.004f, "0 %" },    { Params::percentText, -1.0f, "-100 %" },
        { Params::percentText, 1.0f, "100 %" },     { Params::percentText, 0.79999995f, "80 %" },
        { Params::percentText, -0.34999998f, "-35 %" }, { Params::timeText, 0.34999998f, "350 ms" },
        { Params::timeText, 0.001f, "1 ms" },
        { Params::timeText, 0.35f, "350 ms" },      { Params::timeText, 0.9995f, "999 ms" },
        { Params::timeText, 1.0f, "1.00 s" },       { Params::timeText, 8.0f, "8.00 s" },
        { Params::timeText, 0.99999994f, "1.00 s" }, { Params::cutoffText, 999.999756f, "1.00 kHz" },
        { Params::cutoffText, 20.0f, "20 Hz" },     { Params::cutoffText, 999.99f, "999 Hz" },
        { Params::cutoffText, 1000.0f, "1.00 kHz" }, { Params::cutoffText, 9000.0f, "9.00 kHz" },
        { Params::cutoffText, 20000.0f, "20.00 kHz" }, { Params::lfoRateText, 0.02f, "0.02 Hz" },
        { Params::lfoRateText, 15.0f, "15.00 Hz" }, { Params::decibelText, -60.0f, "-60.0 dB" },
        { Params::decibelText, -9.0f, "-9.0 dB" },  { Params::decibelText, 6.0f, "6.0 dB" },
        // What the interval snapping and a host's 0 to 1 mapping make of "1 %", "-1 %" and "181 Hz".
        { Params::percentText, 0.0099999905f, "1 %" }, { Params::percentText, -0.0100000501f, "-1 %" },
        { Params::percentText, 0.9999f, "99 %" },   { Params::cutoffText, 180.9999f, "181 Hz" },
        { Params::cutoffText, 180.99f, "180 Hz" },  { Params::timeText, 0.0019999f, "2 ms" },
        { Params::decibelText, -0.04f, "0.0 dB" },  { Params::decibelText, -0.0f, "0.0 dB" },
        { Params::decibelText, -0.06f, "-0.1 dB" }, { Params::decibelText, -59.99f, "-60.0 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.rule (c.value, 0), c.text) << c.value;
}

TEST (Params, EveryShownTextReadsBackToTheValueItShows)
{
    NimboProcessor processor;
    constexpr int steps = 20000;

    for (auto* parameter : processor.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        for (int i = 0; i <= steps; ++i)
        {
            const auto proportion = (float) i / (float) steps;
            const auto shown = parameter->getText (proportion, 128);

            // Standing at the far end, a text read as no value would stay at the far end.
            parameter->setValueNotifyingHost (proportion < 0.5f ? 1.0f : 0.0f);
            const auto read = parameter->getValueForText (shown);

            if (const auto value = shownValue (shown))
            {
                ASSERT_NEAR (ranged.convertFrom0to1 (read), *value, 1e-4 * std::max (1.0, std::abs (*value)))
                    << ranged.getParameterID() << " \"" << shown << "\"";
            }
            // And the value read shows the same text again, after the parameter has taken it.
            parameter->setValueNotifyingHost (read);
            ASSERT_EQ (parameter->getText (parameter->getValue(), 128), shown) << ranged.getParameterID();
        }
    }
}

TEST (Params, LivePointersFollowTheHostAtOnce)
{
    NimboProcessor processor;
    auto* live = processor.apvts.getRawParameterValue ("cutoff");
    auto* cutoff = processor.apvts.getParameter ("cutoff");
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (1234.0f));
    EXPECT_NEAR (live->load(), 1234.0f, 0.01f);
}

TEST (Params, LiveValuesNameTheFirstMissingParameter)
{
    juce::AudioProcessorGraph owner;
    juce::AudioProcessorValueTreeState partial (owner, nullptr, "PARAMETERS",
        { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("morph1", 1), "Osc1 Morph", 0.0f, 1.0f, 0.66f) });
    try
    {
        ParamValues values (partial);
        FAIL() << "a table entry without its parameter went unnoticed";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ (error.what(), "no parameter with the ID morph2");
    }
}

// The audio thread reads parameters by these names: each must reach the parameter with its ID.
TEST (Params, NamedIndexesReadTheirOwnParameter)
{
    const struct { Params::Index index; const char* id; } named[] = {
        { Params::morph1, "morph1" }, { Params::morph2, "morph2" }, { Params::o2coarse, "o2coarse" },
        { Params::o2level, "o2level" }, { Params::fm, "fm" }, { Params::unison, "unison" },
        { Params::detune, "detune" }, { Params::spread, "spread" }, { Params::cutoff, "cutoff" },
        { Params::reso, "reso" }, { Params::fmode, "fmode" }, { Params::envamt, "envamt" },
        { Params::fatk, "fatk" }, { Params::fdec, "fdec" }, { Params::fsus, "fsus" }, { Params::frel, "frel" },
        { Params::aatk, "aatk" }, { Params::adec, "adec" }, { Params::asus, "asus" }, { Params::arel, "arel" },
        { Params::lforate, "lforate" }, { Params::lfo2cut, "lfo2cut" }, { Params::lfo2morph, "lfo2morph" },
        { Params::glide, "glide" }, { Params::drive, "drive" }, { Params::volume, "volume" },
        { Params::arpon, "arpon" }, { Params::arpmode, "arpmode" }, { Params::arprate, "arprate" },
        { Params::arpoct, "arpoct" }, { Params::arpgate, "arpgate" },
    };
    NimboProcessor processor;
    const ParamValues values (processor.apvts);
    for (const auto& n : named)
    {
        auto* parameter = processor.apvts.getParameter (n.id);
        parameter->setValueNotifyingHost (0.0f);
        const auto low = values[n.index];
        parameter->setValueNotifyingHost (1.0f);
        EXPECT_GT (values[n.index], low) << n.id;
        EXPECT_EQ (values[n.index], processor.apvts.getRawParameterValue (n.id)->load()) << n.id;
    }
}
