/*
 * Builds the factory sounds once, on first use, as a static list. Each sound is completed with
 * every parameter it does not list, at that parameter's default from Params::table, so applying it
 * sets all parameters. Also holds the fixed category list and the lookup that maps text to a
 * listed spelling.
 */
#include "FactorySounds.h"

#include "params/ParamTable.h"

#include <algorithm>

namespace Presets
{
namespace
{
    const juce::String factoryAuthor { "LUM Audio" };

    // A factory sound lists what sets it apart; every other parameter takes the value a fresh instance
    // starts from, so the sound is the same whichever sound was playing before.
    std::vector<Preset> complete (std::vector<Preset> presets)
    {
        // Listed values keep their place and order, and defaults for the unlisted parameters are
        // appended in table order. A listed id the table lacks is kept as it is. The search costs
        // presets times table times listed values, but it runs only once.
        for (auto& preset : presets)
            for (const auto& spec : Params::table())
                if (std::none_of (preset.values.begin(), preset.values.end(),
                                  [&spec] (const auto& listed) { return listed.first == spec.id; }))
                    preset.values.emplace_back (spec.id, spec.defaultValue);
        return presets;
    }
} // namespace

const std::vector<Preset>& getFactoryPresets()
{
    // As a function-local static, the list is built on the first call with thread-safe
    // initialisation, and every later call returns the same vector.
    static const auto presets = complete ({
        { "Nimbo Lead",
          { { "morph1", 0.7f }, { "unison", 5.0f }, { "detune", 0.45f }, { "spread", 0.9f }, { "drive", 0.3f } },
          "Lead", factoryAuthor },
        { "FM Growl",
          { { "morph1", 0.9f }, { "fm", 0.6f }, { "o2coarse", -12.0f }, { "o2level", 0.3f }, { "cutoff", 2500.0f },
            { "reso", 0.4f }, { "envamt", 0.6f }, { "drive", 0.4f } },
          "Bass", factoryAuthor },
        { "Morphing Pad",
          { { "morph1", 0.3f }, { "lfo2morph", 0.6f }, { "lforate", 0.2f }, { "unison", 4.0f }, { "aatk", 0.8f },
            { "arel", 2.0f } },
          "Pad", factoryAuthor },
        { "Acid Nimbo",
          { { "morph1", 0.66f }, { "cutoff", 600.0f }, { "reso", 0.75f }, { "envamt", 0.8f }, { "fdec", 0.18f },
            { "fsus", 0.0f }, { "glide", 0.3f }, { "drive", 0.45f } },
          "Bass", factoryAuthor },
        { "BP Texture",
          { { "morph1", 0.5f }, { "fmode", 1.0f }, { "lfo2cut", 0.5f }, { "lforate", 4.0f }, { "reso", 0.5f } },
          "Texture", factoryAuthor },
        { "Mega Stab",
          { { "morph1", 0.85f }, { "unison", 5.0f }, { "detune", 0.5f }, { "spread", 1.0f }, { "fdec", 0.25f },
            { "fsus", 0.0f }, { "envamt", 0.7f }, { "drive", 0.5f } },
          "Pluck", factoryAuthor },
        { "Sub FM Bass",
          { { "morph1", 0.1f }, { "fm", 0.4f }, { "o2coarse", -24.0f }, { "o2level", 0.5f }, { "cutoff", 1500.0f },
            { "glide", 0.25f }, { "drive", 0.4f } },
          "Bass", factoryAuthor },
        { "Dream Keys",
          { { "morph1", 0.25f }, { "morph2", 0.0f }, { "o2coarse", 12.0f }, { "o2level", 0.3f }, { "unison", 3.0f },
            { "aatk", 0.01f }, { "adec", 0.8f }, { "asus", 0.4f }, { "arel", 0.8f } },
          "Keys", factoryAuthor },
    });
    return presets;
}

const juce::StringArray& categories()
{
    // The browser offers the categories in this order, so changing it reorders the browser.
    static const juce::StringArray names { "Lead", "Bass", "Pad", "Keys", "Pluck", "Texture", "Arp", "FX" };
    return names;
}

juce::String categoryNamed (const juce::String& text)
{
    // The text is trimmed and matched ignoring case: " pad" gives "Pad". Empty or unknown text
    // makes indexOf return -1, which yields an empty string.
    const auto index = categories().indexOf (text.trim(), true);
    return index >= 0 ? categories()[index] : juce::String();
}
} // namespace Presets
