#include "ExactRestore.h"

#include <cmath>
#include <optional>

namespace ExactRestore
{
namespace
{
    // The plain value the parameter state holds once the parameter is set to this 0 to 1 value: the
    // parameter keeps the snapped plain value, the state the snapped plain value of its 0 to 1 value.
    float heldPlainValue (const juce::RangedAudioParameter& parameter, float proportion)
    {
        return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (proportion)));
    }

    std::optional<float> proportionGiving (const juce::RangedAudioParameter& parameter, float plain)
    {
        // Five float steps were the most any sampled cutoff needed; the search is cheap beyond that.
        constexpr int floatSteps = 16;
        auto above = parameter.convertTo0to1 (plain);
        auto below = above;
        for (int step = 0; step <= floatSteps; ++step)
        {
            if (heldPlainValue (parameter, above) == plain)
                return above;
            if (heldPlainValue (parameter, below) == plain)
                return below;
            above = std::nextafter (above, 2.0f);
            below = std::nextafter (below, -1.0f);
        }
        return std::nullopt;
    }
} // namespace

void setSavedValues (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& tree)
{
    for (const auto& child : tree)
    {
        const auto id = child["id"].toString();
        auto* parameter = state.getParameter (id);
        if (parameter == nullptr || ! child.hasProperty ("value"))
            continue;

        // Read as the parameter state reads it.
        const auto plain = (float) child["value"];
        if (state.getRawParameterValue (id)->load() == plain)
            continue;

        if (const auto proportion = proportionGiving (*parameter, plain))
            parameter->setValueNotifyingHost (*proportion);
    }
}
} // namespace ExactRestore
