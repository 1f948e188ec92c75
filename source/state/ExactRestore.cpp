#include "ExactRestore.h"

#include <cmath>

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

    // The 0 to 1 value, among those a few float steps around the nearest, whose held plain value comes
    // closest to the saved one: exactly it for every value a build saves.
    float proportionGiving (const juce::RangedAudioParameter& parameter, float plain)
    {
        // Five float steps were the most any sampled cutoff needed; the search is cheap beyond that.
        constexpr int floatSteps = 16;
        auto above = parameter.convertTo0to1 (plain);
        auto below = above;
        auto best = above;
        auto bestDistance = std::abs (heldPlainValue (parameter, above) - plain);
        for (int step = 1; step <= floatSteps && bestDistance > 0.0f; ++step)
        {
            above = std::nextafter (above, 1.0f);
            below = std::nextafter (below, 0.0f);
            for (const auto proportion : { above, below })
            {
                if (const auto distance = std::abs (heldPlainValue (parameter, proportion) - plain); distance < bestDistance)
                {
                    best = proportion;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }
} // namespace

void setSavedValues (juce::AudioProcessorValueTreeState& state, juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        const auto id = child["id"].toString();
        auto* parameter = state.getParameter (id);
        if (parameter == nullptr || ! child.hasProperty ("value"))
            continue;

        // Read as the parameter state reads it. A host reads the 0 to 1 value, which the framework's
        // switch keeps as a host left it (0.28 is off): the plain value in place is not enough.
        const auto plain = (float) child["value"];
        if (state.getRawParameterValue (id)->load() == plain && parameter->getValue() == parameter->convertTo0to1 (plain))
            continue;

        parameter->setValueNotifyingHost (proportionGiving (*parameter, plain));

        // The restore would otherwise set the value it cannot hold again, by the nearest 0 to 1 value.
        if (const auto held = state.getRawParameterValue (id)->load(); held != plain)
            child.setProperty ("value", held, nullptr);
    }
}
} // namespace ExactRestore
