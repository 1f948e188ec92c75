#include "PluginHost.h"
#include "StateHarness.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace StateHarness;

// A host that lets its user type a value hands the text to the instrument and sets what comes back.
TEST (HostTypedValues, TextIsReadInTheUnitItNamesAndTextThatIsNoValueChangesNothing)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    // Every row starts from 60 % of the parameter's travel; no value expected means it stays there.
    const struct
    {
        const char* id;
        const char* typed;
        std::optional<float> expected;
    } cases[] = {
        { "cutoff", "1.00 kHz", 1000.0f }, { "cutoff", "1 khz", 1000.0f },    { "cutoff", "1,5kHz", 1500.0f },
        { "cutoff", "440 Hz", 440.0f },    { "cutoff", " 440hz ", 440.0f },  { "cutoff", "440", 440.0f },
        { "cutoff", "30 kHz", 20000.0f },  { "cutoff", "5 Hz", 20.0f },       { "cutoff", "abc", {} },
        { "cutoff", "", {} },              { "cutoff", "12 dB", {} },         { "cutoff", "1.2.3 kHz", {} },
        { "arel", "350 ms", 0.35f },       { "arel", "350MS", 0.35f },        { "arel", "0,35 s", 0.35f },
        { "arel", "2 s", 2.0f },           { "arel", "2", 2.0f },             { "arel", "20 s", 8.0f },
        { "arel", "ms", {} },              { "aatk", "1000 ms", 1.0f },       { "drive", "50 %", 0.5f },
        { "drive", "50%", 0.5f },          { "drive", "0.5", 0.5f },          { "drive", "50", 1.0f },
        { "drive", "-10 %", 0.0f },        { "envamt", "-35 %", -0.35f },     { "envamt", "-0,35", -0.35f },
        { "volume", "-9.0 dB", -9.0f },    { "volume", "-12db", -12.0f },     { "volume", "3,5 dB", 3.5f },
        { "volume", "-100 dB", -60.0f },   { "volume", "-6", -6.0f },         { "volume", "loud", {} },
        { "lforate", "2.50 Hz", 2.5f },    { "lforate", "0,5hz", 0.5f },      { "arpgate", "50 %", 0.5f },
        { "arpgate", "1 %", 0.05f },       { "fmode", "HP", 2.0f },           { "fmode", "hp", 2.0f },
        { "fmode", "0", 0.0f },            { "fmode", "9", 2.0f },            { "fmode", "XP", {} },
        { "arpmode", "Up Down", 2.0f },    { "arpmode", "up-down", 2.0f },    { "arpmode", "As Played", 4.0f },
        { "arpmode", "Sideways", {} },     { "arprate", "1/8T", 4.0f },       { "arprate", "1/16 t", 5.0f },
        { "arprate", "1/4", 0.0f },        { "arprate", "3", 3.0f },          { "arpon", "Off", 0.0f },
        { "arpon", "no", 0.0f },           { "arpon", "0", 0.0f },            { "arpon", "maybe", {} },
        { "o2coarse", "7", 7.0f },         { "o2coarse", "-30", -24.0f },     { "o2coarse", "x", {} },
        { "unison", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " \"" + c.typed + "\"");
        const auto index = indexOf (c.id);
        ASSERT_GE (index, 0);
        auto* hosted = plugin->getParameters()[index];
        hosted->setValueNotifyingHost (0.6f);
        const auto before = savedPlainValues (*plugin)[(size_t) index];

        hosted->setValueNotifyingHost (hosted->getValueForText (c.typed));

        const auto expected = c.expected.value_or (before);
        EXPECT_NEAR (savedPlainValues (*plugin)[(size_t) index], expected, 1e-4f * std::max (1.0f, std::abs (expected)));
    }
}

// The host keeps what it sets as a 0 to 1 value and asks the instrument for the text of that value:
// every text a knob shows, typed, must come back exactly as typed, at the ranges' ends and between.
TEST (HostTypedValues, EveryShownTextTypedShowsAgainAfterTheHostsRoundTrip)
{
    auto plugin = PluginHost::load();
    ASSERT_NE (plugin, nullptr);

    const auto showsAfterTyping = [&plugin] (const char* id, const juce::String& typed)
    {
        auto* hosted = plugin->getParameters()[indexOf (id)];
        hosted->setValueNotifyingHost (hosted->getValueForText (typed));
        return hosted->getText (hosted->getValue(), 100);
    };

    // Each sweep types every shown text from first to last: steps of 1 % on the -1 to 1 knobs, of
    // 0.1 dB over the whole volume, of 1 Hz and then 10 Hz over the whole cutoff.
    const struct
    {
        const char* id;
        int first, last;
        double unitsPerStep;
        const char* format;
    } sweeps[] = {
        { "envamt", -100, 100, 1.0, "%.0f %%" },  { "lfo2cut", -100, 100, 1.0, "%.0f %%" },
        { "volume", -600, 60, 0.1, "%.1f dB" },   { "cutoff", 20, 999, 1.0, "%.0f Hz" },
        { "cutoff", 100, 2000, 0.01, "%.2f kHz" }, { "drive", 0, 100, 1.0, "%.0f %%" },
    };
    int typedTexts = 0;
    for (const auto& sweep : sweeps)
    {
        for (int step = sweep.first; step <= sweep.last; ++step, ++typedTexts)
        {
            const auto text = juce::String::formatted (sweep.format, step * sweep.unitsPerStep + 0.0);
            ASSERT_EQ (showsAfterTyping (sweep.id, text), text) << sweep.id;
        }
    }
    EXPECT_EQ (typedTexts, 201 + 201 + 661 + 980 + 1901 + 101);

    // Texts a user may type that show in the knob's own form.
    const struct
    {
        const char* id;
        const char* typed;
        const char* shown;
    } cases[] = {
        { "volume", "-0.0 dB", "0.0 dB" }, { "volume", "-0.04 dB", "0.0 dB" }, { "volume", "-0.06", "-0.1 dB" },
        { "envamt", "0.01", "1 %" },       { "envamt", "-0 %", "0 %" },        { "envamt", "0.5 %", "0 %" },
        { "cutoff", "181", "181 Hz" },     { "cutoff", "999.99 Hz", "999 Hz" }, { "cutoff", "1000 Hz", "1.00 kHz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (showsAfterTyping (c.id, c.typed), c.shown) << c.id << " \"" << c.typed << "\"";
}
